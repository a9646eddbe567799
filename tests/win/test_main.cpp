#include <gtest/gtest.h>

#include "win/application.h"
#include "win/com.h"

// The tests run with COM and the hidden application window in place, as the program does.
int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  luvek::win::ComInit com;
  luvek::win::Application application;
  return RUN_ALL_TESTS();
}
