# Windows x64 build: the program and its tests, which ctest runs under Wine.
enable_language(RC)

set(LUVEK_WIN_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
include(cmake/delay_load.cmake)
# gdiplus after its delay-import library: only for the few variables mingw-w64 keeps in it,
# every function having been found in the delay-import library first.
set(LUVEK_WIN_LIBS windowscodecs ${LUVEK_DELAY_LOADED_LIBS} gdiplus ole32 uuid shell32 shfolder gdi32 msimg32 user32
  comctl32 advapi32 wtsapi32 oleacc dwmapi uxtheme)
set(LUVEK_STATIC_LINK -static -static-libgcc -static-libstdc++)

target_compile_definitions(luvek_core PRIVATE ${LUVEK_WIN_DEFINITIONS})

# Everything but the entry point, so the tests link the same code as the program.
add_library(luvek_win STATIC
  src/win/accessible.cpp
  src/win/alert_element.cpp
  src/win/application.cpp
  src/win/colour_scheme.cpp
  src/win/command_line_win.cpp
  src/win/console.cpp
  src/win/controls.cpp
  src/win/control_rows.cpp
  src/win/dib_section.cpp
  src/win/dpi.cpp
  src/win/error.cpp
  src/win/files.cpp
  src/win/gdiplus.cpp
  src/win/picture_box.cpp
  src/win/png_encoder.cpp
  src/win/png_loading.cpp
  src/win/registry_key.cpp
  src/win/screen.cpp
  src/win/session_notifications.cpp
  src/win/shell.cpp
  src/win/scheme_drawing.cpp
  src/win/tab_sheet.cpp
  src/win/tray_icon.cpp
  src/win/texts.cpp
  src/win/time_text.cpp
  src/win/wic_decoder.cpp
  src/win/dimmed_icon.cpp
  src/win/registry_watch.cpp
  src/win/window.cpp
  src/win/z_order.cpp
  src/overlay/overlay_win.cpp
  src/reminding/call_watch_win.cpp
  src/reminding/capture_sessions_win.cpp
  src/reminding/camera_activity_win.cpp
  src/reminding/do_not_disturb_win.cpp
  src/win/running_programs.cpp
  src/win/foreground_program.cpp
  src/overlay/step_aside_win.cpp
  src/overlay/monitors_win.cpp
  src/win/window_event_watch.cpp
  src/win/power.cpp
  src/win/mouse_input_watch.cpp
  src/win/crash_dumps.cpp
  src/win/log_file.cpp
  src/win/global_hotkey.cpp
  src/win/sound.cpp
  src/themes/builtin_theme_win.cpp
  src/themes/theme_catalogue_win.cpp
  src/themes/theme_saving_win.cpp
  src/themes/theme_installer_win.cpp
  src/themes/theme_renderer_win.cpp
  src/themes/direct_write_win.cpp
  src/themes/glyph_runs_win.cpp
  src/settings/settings_store_win.cpp
  src/settings/run_entry_win.cpp
  src/settings/language_win.cpp
  src/settings/history_file_win.cpp
  src/ui/behaviour_page.cpp
  src/ui/dialog_colours.cpp
  src/ui/dialog_dpi.cpp
  src/ui/reminders_page.cpp
  src/ui/program_rule_dialog.cpp
  src/ui/settings_window.cpp
  src/ui/settings_page.cpp
  src/ui/about_page.cpp
  src/ui/page_tabs.cpp
  src/ui/timing_page.cpp
  src/ui/schedule_page.cpp
  src/ui/keys_page.cpp
  src/ui/history_chart.cpp
  src/ui/history_page.cpp
  src/ui/history_texts.cpp
  src/ui/theme_maker_window.cpp
  src/ui/splash_window.cpp
  src/app/host_window.cpp
  src/app/clock.cpp
  src/app/keys.cpp
  src/app/luvek_app.cpp
  src/app/reminder_screen.cpp
  src/app/themes.cpp
  src/app/tray.cpp
  src/app/watch.cpp
  src/app/reminder_overlay.cpp
  src/app/crash_reports.cpp
  src/app/remote_control.cpp
  src/app/history_export.cpp
  src/app/history_keeper.cpp
  src/app/overlay_menu.cpp
)
target_compile_definitions(luvek_win PUBLIC ${LUVEK_WIN_DEFINITIONS})
target_compile_options(luvek_win PRIVATE -Wall -Wextra)
target_link_libraries(luvek_win PUBLIC luvek_core ${LUVEK_WIN_LIBS})

# The version fields of the resources and the About page's version, from project()'s
# version (CMakeLists.txt). windres finds the made manifest in the include folder.
set(LUVEK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(resources/luvek_version.h.in ${LUVEK_GENERATED_DIR}/luvek_version.h @ONLY)
configure_file(resources/luvek.manifest.in ${LUVEK_GENERATED_DIR}/luvek.manifest @ONLY)
set_source_files_properties(src/ui/about_page.cpp src/app/main.cpp PROPERTIES COMPILE_DEFINITIONS
  "LUVEK_SHORT_VERSION=\"${LUVEK_SHORT_VERSION}\"")

set(LUVEK_RESOURCES ${CMAKE_SOURCE_DIR}/resources/luvek.rc)
file(GLOB LUVEK_STRING_TABLES ${CMAKE_SOURCE_DIR}/resources/strings/*.rc)
set_source_files_properties(${LUVEK_RESOURCES} PROPERTIES INCLUDE_DIRECTORIES "${LUVEK_GENERATED_DIR};${CMAKE_SOURCE_DIR}/src"
  OBJECT_DEPENDS
  "${LUVEK_STRING_TABLES};${CMAKE_SOURCE_DIR}/src/win/text_ids.h;${LUVEK_GENERATED_DIR}/luvek.manifest;${LUVEK_GENERATED_DIR}/luvek_version.h;${CMAKE_SOURCE_DIR}/resources/generated/luvek.ico;${CMAKE_SOURCE_DIR}/resources/generated/theme_default.png;${CMAKE_SOURCE_DIR}/resources/generated/splash.png;${CMAKE_SOURCE_DIR}/resources/generated/splash_de.png;${CMAKE_SOURCE_DIR}/resources/generated/splash_fr.png;${CMAKE_SOURCE_DIR}/resources/generated/splash_es.png;${CMAKE_SOURCE_DIR}/resources/generated/about_header.png")

add_executable(luvek WIN32 src/app/main.cpp ${LUVEK_RESOURCES})
target_link_libraries(luvek PRIVATE luvek_win)
target_link_options(luvek PRIVATE -municode ${LUVEK_STATIC_LINK})

# The shipped program is stripped; its debug information stays beside it in the build
# folder as luvek.exe.debug, which the stripped file names, so a debugger finds it.
option(LUVEK_SPLIT_DEBUG "Strip luvek.exe and keep its debug information in luvek.exe.debug" OFF)
if(LUVEK_SPLIT_DEBUG)
  find_program(LUVEK_MINGW_OBJCOPY ${LUVEK_MINGW_PREFIX}-objcopy REQUIRED)
  add_custom_command(TARGET luvek POST_BUILD
    COMMAND ${LUVEK_MINGW_OBJCOPY} --only-keep-debug luvek.exe luvek.exe.debug
    COMMAND ${LUVEK_MINGW_OBJCOPY} --strip-all --add-gnu-debuglink=luvek.exe.debug luvek.exe
    WORKING_DIRECTORY $<TARGET_FILE_DIR:luvek>
    VERBATIM)
endif()

# GoogleTest cross-built from the Debian sources.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(luvek_win_tests
  tests/win/test_main.cpp
  tests/win/overlay_test.cpp
  tests/win/picture_box_test.cpp
  tests/win/png_decode_test.cpp
  tests/win/process_test.cpp
  tests/win/crash_report_test.cpp
  tests/win/log_test.cpp
  tests/win/splash_test.cpp
  tests/win/support/process_helpers.cpp
  tests/win/support/gui_helpers.cpp
  tests/win/installer_test.cpp
  tests/win/theme_list_test.cpp
  tests/win/support/in_process_program.cpp
  tests/win/folder_faults_test.cpp
  tests/win/support/resource_usage.cpp
  tests/win/window_test.cpp
  tests/win/settings_window_test.cpp
  tests/win/call_watch_test.cpp
  tests/win/do_not_disturb_test.cpp
  tests/win/timing_test.cpp
  tests/win/keys_test.cpp
  tests/win/reminders_page_test.cpp
  tests/win/program_rule_test.cpp
  tests/win/schedule_page_test.cpp
  tests/win/settings_store_test.cpp
  tests/win/command_line_win_test.cpp
  tests/win/theme_maker_window_test.cpp
  tests/win/theme_renderer_test.cpp
  tests/win/dpi_test.cpp
  tests/win/overlay_behaviour_test.cpp
  tests/win/reminders_test.cpp
  tests/win/support/fast_clock.cpp
  tests/win/support/fake_monitors.cpp
  tests/win/support/device_use_store.cpp
  tests/win/overlay_placement_test.cpp
  tests/win/tray_test.cpp
  tests/win/keyboard_test.cpp
  tests/win/languages_test.cpp
  tests/win/colours_test.cpp
  tests/win/screen_reader_test.cpp
  tests/win/z_order_test.cpp
  tests/win/remote_test.cpp
  tests/win/history_test.cpp
  tests/win/answer_test.cpp
  tests/win/history_page_test.cpp
  ${LUVEK_RESOURCES}
)
target_include_directories(luvek_win_tests PRIVATE tests/win)
target_link_libraries(luvek_win_tests PRIVATE luvek_win gtest psapi)
target_link_options(luvek_win_tests PRIVATE -municode ${LUVEK_STATIC_LINK})
add_dependencies(luvek_win_tests luvek)
# The tests run in shards side by side, each in a Wine prefix and on a display of its own
# (scripts/with-wine): tests that share a prefix share its registry, its windows and the
# program's single-instance mutex, so they cannot run at the same time in one.
set(LUVEK_WIN_TEST_SHARDS 3 CACHE STRING "How many Wine prefixes share the Windows tests")
math(EXPR LUVEK_LAST_SHARD "${LUVEK_WIN_TEST_SHARDS} - 1")
# The tests run in folders of their own, so that nothing they do with a relative path
# can reach the sources or the build.
set(LUVEK_TEST_FOLDER ${CMAKE_BINARY_DIR}/test-scratch)
file(MAKE_DIRECTORY ${LUVEK_TEST_FOLDER})
foreach(shard RANGE ${LUVEK_LAST_SHARD})
  # Wine writes its debug channels to the standard error that child processes share
  # with the test program; keeping it in a file lets tests read what Wine traced.
  set(stderr_log ${CMAKE_BINARY_DIR}/luvek_win_tests-${shard}.stderr)
  set(shard_folder ${LUVEK_TEST_FOLDER}/shard-${shard})
  file(MAKE_DIRECTORY ${shard_folder})
  # What Wine traced is shown after the tests' own output, so the failures (shortened)
  # and the names of the failed tests are repeated at the very end, where a log cut to
  # its last lines still has them.
  add_test(NAME luvek_win_tests_${shard} WORKING_DIRECTORY ${shard_folder}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-wine sh -c "{ \"$0\" \"$1\" 2>\"$2\"; echo $? >\"$2.status\"; } | tee \"$2.out\"; cat \"$2\" >&2; grep -h -A4 ': Failure' \"$2.out\" | cut -c1-300 | head -n 80; grep -h '^\\[  FAILED  \\]' \"$2.out\"; exit $(cat \"$2.status\")"
            ${LUVEK_WINE} $<TARGET_FILE:luvek_win_tests> ${stderr_log})
  set_tests_properties(luvek_win_tests_${shard} PROPERTIES
    LABELS shard
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${LUVEK_WIN_TEST_SHARDS};GTEST_SHARD_INDEX=${shard};LUVEK_EXE=$<TARGET_FILE:luvek>;LUVEK_STDERR_LOG=${stderr_log};LUVEK_PNG_REFERENCE_DIR=${LUVEK_PNG_REFERENCE_DIR};LUVEK_PNGSUITE_DIR=${CMAKE_SOURCE_DIR}/tests/data/pngsuite"
    TIMEOUT 1200)
endforeach()

# The long runs: thousands of theme files and settings-window steps in one process,
# whose object figures mean most in a process that has done nothing else. They open
# and hide the settings window a thousand times; no window manager runs on the test
# display, and Wine waits two seconds for one at each hiding of a managed window, so
# this program's windows are left unmanaged.
add_executable(luvek_long_tests
  tests/win/test_main.cpp
  tests/win/long_running_test.cpp
  tests/win/theme_torture_test.cpp
  tests/win/support/in_process_program.cpp
  tests/win/support/gui_helpers.cpp
  tests/win/support/process_helpers.cpp
  tests/win/support/resource_usage.cpp
  ${LUVEK_RESOURCES}
)
target_include_directories(luvek_long_tests PRIVATE tests/win)
target_link_libraries(luvek_long_tests PRIVATE luvek_win gtest psapi)
target_link_options(luvek_long_tests PRIVATE -municode ${LUVEK_STATIC_LINK})
add_test(NAME luvek_long_tests WORKING_DIRECTORY ${LUVEK_TEST_FOLDER}
  COMMAND sh -c "\"$0\" reg add 'HKCU\\Software\\Wine\\AppDefaults\\luvek_long_tests.exe\\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 && \"$0\" \"$1\""
          ${LUVEK_WINE} $<TARGET_FILE:luvek_long_tests>)
set_tests_properties(luvek_long_tests PROPERTIES
  ENVIRONMENT "LUVEK_PNGSUITE_DIR=${CMAKE_SOURCE_DIR}/tests/data/pngsuite"
  TIMEOUT 900)

# The setup program, silently installed, used and uninstalled in a prefix of its own:
# scripts/test runs it apart from the other tests (label "setup"), after
# scripts/package has made the setup named by LUVEK_SETUP.
add_executable(luvek_setup_tests
  tests/win/test_main.cpp
  tests/win/setup_test.cpp
  tests/win/support/process_helpers.cpp
  tests/win/support/gui_helpers.cpp
)
target_include_directories(luvek_setup_tests PRIVATE tests/win)
target_compile_definitions(luvek_setup_tests PRIVATE LUVEK_SETUP_VERSION="${LUVEK_SETUP_VERSION}"
  LUVEK_WEBSITE_URL="${LUVEK_WEBSITE_URL}" LUVEK_HELP_URL="${LUVEK_HELP_URL}")
target_link_libraries(luvek_setup_tests PRIVATE luvek_win gtest psapi)
target_link_options(luvek_setup_tests PRIVATE -municode ${LUVEK_STATIC_LINK})
set(LUVEK_SETUP "" CACHE FILEPATH "Setup program for the setup tests (scripts/package makes it)")
if(LUVEK_SETUP)
  get_filename_component(LUVEK_PACKAGE_DIR ${LUVEK_SETUP} DIRECTORY)
  add_test(NAME luvek_setup_tests WORKING_DIRECTORY ${LUVEK_TEST_FOLDER}
    COMMAND ${LUVEK_WINE} $<TARGET_FILE:luvek_setup_tests>)
  set_tests_properties(luvek_setup_tests PROPERTIES LABELS setup TIMEOUT 900
    ENVIRONMENT "LUVEK_SETUP=${LUVEK_SETUP};LUVEK_PACKAGED_EXE=${LUVEK_PACKAGE_DIR}/luvek.exe;LUVEK_SAMPLE_THEME=${CMAKE_SOURCE_DIR}/resources/generated/Drink water.lvkt")
endif()

add_executable(luvek_layer_bench bench/layer_bench_win.cpp tests/win/support/resource_usage.cpp
  ${LUVEK_RESOURCES})
target_include_directories(luvek_layer_bench PRIVATE tests/win)
target_link_libraries(luvek_layer_bench PRIVATE luvek_win psapi)
target_link_options(luvek_layer_bench PRIVATE -municode ${LUVEK_STATIC_LINK})

add_executable(luvek_render_bench bench/render_bench_win.cpp)
target_link_libraries(luvek_render_bench PRIVATE luvek_win psapi)
target_link_options(luvek_render_bench PRIVATE -municode ${LUVEK_STATIC_LINK})

add_executable(luvek_startup_bench bench/startup_bench_win.cpp tests/win/support/resource_usage.cpp
  ${LUVEK_RESOURCES})
target_include_directories(luvek_startup_bench PRIVATE tests/win)
target_link_libraries(luvek_startup_bench PRIVATE luvek_win psapi)
target_link_options(luvek_startup_bench PRIVATE -municode ${LUVEK_STATIC_LINK})

# Not a test: draws the README's picture of three reminders over a desktop picture
# (scripts/screenshots), from the overlays' own pixels.
add_executable(luvek_desktop_shot tests/win/tools/desktop_shot_main.cpp ${LUVEK_RESOURCES})
target_link_libraries(luvek_desktop_shot PRIVATE luvek_win)
target_link_options(luvek_desktop_shot PRIVATE -municode ${LUVEK_STATIC_LINK})
