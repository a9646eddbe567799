# Import libraries that load their DLL at the first call into it rather than at the
# program's start: for the DLLs that the first screen does not use (GDI+ for made themes,
# the common dialogs, the sound, the power information read once the user leaves the
# input alone), whose loading would cost every start its time and
# memory. (OLEACC stays an ordinary import: its objects reached through a delay-load
# thunk are not found by screen readers under Wine.) Each is made at configure time from mingw-w64's own import
# library: its exported names into a .def file, then dlltool's delay-import library. The
# calls go through the same __imp_ slots as before; mingw-w64's runtime brings
# __delayLoadHelper2. Sets LUVEK_DELAY_LOADED_LIBS to the libraries' paths.
set(LUVEK_DELAY_LOADED_DLLS gdiplus comdlg32 winmm powrprof dwrite)

find_program(LUVEK_MINGW_NM ${LUVEK_MINGW_PREFIX}-nm)
find_program(LUVEK_MINGW_DLLTOOL ${LUVEK_MINGW_PREFIX}-dlltool)
if(NOT LUVEK_MINGW_NM OR NOT LUVEK_MINGW_DLLTOOL)
  message(FATAL_ERROR "${LUVEK_MINGW_PREFIX}-nm and -dlltool are needed: install binutils-mingw-w64-x86-64")
endif()

set(LUVEK_DELAY_LOADED_LIBS)
set(delay_dir ${CMAKE_BINARY_DIR}/delay-load)
file(MAKE_DIRECTORY ${delay_dir})
foreach(dll ${LUVEK_DELAY_LOADED_DLLS})
  find_library(import_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
  execute_process(COMMAND ${LUVEK_MINGW_NM} ${import_${dll}} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${import_${dll}}")
  endif()
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
  set(def "LIBRARY ${dll}.dll\nEXPORTS\n")
  foreach(import ${imports})
    string(REPLACE " I __imp_" "" name "${import}")
    string(APPEND def "  ${name}\n")
  endforeach()
  file(WRITE ${delay_dir}/${dll}.def "${def}")
  set(library ${delay_dir}/lib${dll}_delay.a)
  execute_process(COMMAND ${LUVEK_MINGW_DLLTOOL} -m i386:x86-64 -d ${delay_dir}/${dll}.def -D ${dll}.dll
                          -y ${library} RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS ${library})
    message(FATAL_ERROR "dlltool could not make the delay-import library of ${dll}.dll")
  endif()
  list(APPEND LUVEK_DELAY_LOADED_LIBS ${library})
endforeach()
