# Native Linux build: the pure code's tests, reference tools, benchmarks and fuzz targets.
option(LUVEK_SANITIZE "Build native tests with address and undefined-behaviour sanitizers" ON)

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)

set(LUVEK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

add_executable(luvek_native_tests
  tests/native/command_line_test.cpp
  tests/native/premultiply_test.cpp
  tests/native/png_image_test.cpp
  tests/native/png_check_test.cpp
  tests/native/placement_test.cpp
  tests/native/scale_test.cpp
  tests/native/links_test.cpp
  tests/native/settings_rules_test.cpp
  tests/native/theme_names_test.cpp
  tests/native/install_rules_test.cpp
  tests/native/path_names_test.cpp
  tests/native/blur_test.cpp
  tests/native/layers_test.cpp
  tests/native/outline_fill_test.cpp
  tests/native/remembered_place_test.cpp
  tests/native/overlay_rules_test.cpp
  tests/native/png_text_chunk_test.cpp
  tests/native/theme_recipe_test.cpp
  tests/native/supersampling_test.cpp
  tests/native/text_direction_test.cpp
  tests/native/overlay_presence_test.cpp
  tests/native/splash_picture_test.cpp
  tests/native/text_rotation_test.cpp
  tests/native/monitor_choice_test.cpp
  tests/native/stacking_test.cpp
  tests/native/reminder_rules_test.cpp
  tests/native/presence_user_state_test.cpp
  tests/native/presence_answer_test.cpp
  tests/native/presence_clock_test.cpp
  tests/native/presence_catch_up_test.cpp
  tests/native/reminder_times_test.cpp
  tests/native/working_hours_test.cpp
  tests/native/pause_test.cpp
  tests/native/status_text_test.cpp
  tests/native/do_not_disturb_test.cpp
  tests/native/device_use_test.cpp
  tests/native/hotkeys_test.cpp
  tests/native/ui_text_test.cpp
  tests/native/typed_time_test.cpp
  tests/native/language_test.cpp
  tests/native/covering_window_test.cpp
  tests/native/remote_command_test.cpp
  tests/native/history_csv_test.cpp
  tests/native/history_test.cpp
  tests/native/snooze_choices_test.cpp
  tests/native/program_rule_test.cpp
)
target_link_libraries(luvek_native_tests PRIVATE luvek_core GTest::gtest_main)
target_compile_definitions(luvek_native_tests PRIVATE
  LUVEK_PNGSUITE_DIR="${CMAKE_SOURCE_DIR}/tests/data/pngsuite"
  LUVEK_SPLASH_PICTURE="${CMAKE_SOURCE_DIR}/resources/generated/splash.png"
  LUVEK_SHORT_VERSION="${LUVEK_SHORT_VERSION}")
if(LUVEK_SANITIZE)
  target_compile_options(luvek_core PRIVATE ${LUVEK_SANITIZER_FLAGS})
  target_compile_options(luvek_native_tests PRIVATE ${LUVEK_SANITIZER_FLAGS})
  target_link_options(luvek_native_tests PRIVATE ${LUVEK_SANITIZER_FLAGS})
endif()
gtest_discover_tests(luvek_native_tests DISCOVERY_TIMEOUT 60)

# Writes the pixels that libpng decodes from every valid suite file; the Windows
# decoding test compares the program's own decoder against them.
find_package(PNG REQUIRED)
add_executable(png_reference tests/tools/png_reference.cpp)
target_link_libraries(png_reference PRIVATE PNG::PNG)

# The history file's size after 400 days of 20 reminders (BENCHMARKS.md).
add_executable(history_size bench/history_size.cpp)
target_link_libraries(history_size PRIVATE luvek_core)
if(LUVEK_SANITIZE)
  target_link_options(history_size PRIVATE ${LUVEK_SANITIZER_FLAGS})
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(luvek_bench bench/premultiply_bench.cpp)
  target_link_libraries(luvek_bench PRIVATE luvek_core benchmark::benchmark)
  # Figures come from a build with LUVEK_SANITIZE=OFF; this only keeps the build whole.
  if(LUVEK_SANITIZE)
    target_link_options(luvek_bench PRIVATE ${LUVEK_SANITIZER_FLAGS})
  endif()
endif()

# The tokenizer with the switches for the running program, the theme recipe's readers, the stored
# values' readers and the history file's reader under libFuzzer; only a clang build has
# them (scripts/test makes one).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(command_line_fuzz tests/fuzz/command_line_fuzz.cpp src/base/command_line.cpp
    src/base/remote_command.cpp)
  add_executable(theme_recipe_fuzz tests/fuzz/theme_recipe_fuzz.cpp src/themes/theme_recipe.cpp src/base/utf8.cpp
    src/image/png_text_chunk.cpp src/image/png_check.cpp)
  add_executable(stored_values_fuzz tests/fuzz/stored_values_fuzz.cpp
    src/overlay/remembered_place.cpp src/reminding/reminder_schedule.cpp
    src/overlay/placement.cpp src/settings/settings_rules.cpp
    src/reminding/monitor_choice.cpp src/overlay/monitor_identity.cpp src/base/path_names.cpp src/settings/reminder_rules.cpp
    src/base/plain_decimal.cpp src/reminding/working_hours.cpp src/reminding/pause.cpp
    src/settings/hotkeys.cpp src/settings/language.cpp src/base/ui_text.cpp
    src/reminding/program_rule.cpp)
  add_executable(history_text_fuzz tests/fuzz/history_text_fuzz.cpp src/settings/history.cpp
    src/settings/history_text.cpp src/base/utf8.cpp)
  foreach(fuzz_target command_line_fuzz theme_recipe_fuzz stored_values_fuzz history_text_fuzz)
    target_include_directories(${fuzz_target} PRIVATE src)
    target_compile_options(${fuzz_target} PRIVATE -fsanitize=fuzzer,address,undefined
      -fno-sanitize-recover=all)
    target_link_options(${fuzz_target} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endif()
