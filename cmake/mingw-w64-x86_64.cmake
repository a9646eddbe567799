# Cross-compiles the Windows x64 program with Debian's mingw-w64 (posix threads flavour).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUVEK_MINGW_PREFIX x86_64-w64-mingw32)
find_program(LUVEK_MINGW_CC ${LUVEK_MINGW_PREFIX}-gcc-posix)
find_program(LUVEK_MINGW_CXX ${LUVEK_MINGW_PREFIX}-g++-posix)
find_program(LUVEK_MINGW_RC ${LUVEK_MINGW_PREFIX}-windres)
foreach(tool LUVEK_MINGW_CC LUVEK_MINGW_CXX LUVEK_MINGW_RC)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: install g++-mingw-w64-x86-64-posix and mingw-w64-x86-64-dev")
  endif()
endforeach()

set(CMAKE_C_COMPILER ${LUVEK_MINGW_CC})
set(CMAKE_CXX_COMPILER ${LUVEK_MINGW_CXX})
set(CMAKE_RC_COMPILER ${LUVEK_MINGW_RC})

set(CMAKE_FIND_ROOT_PATH /usr/${LUVEK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# ctest runs the Windows test programs through Wine, inside the prefix and display
# that scripts/with-wine prepares.
find_program(LUVEK_WINE wine)
if(NOT LUVEK_WINE)
  message(FATAL_ERROR "wine not found: install wine and wine64")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUVEK_WINE})
