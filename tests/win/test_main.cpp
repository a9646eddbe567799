#include <gtest/gtest.h>

#include "support/attentive_user.h"
#include "win/application.h"
#include "win/com.h"

// The tests run with COM and the hidden application window in place, as the program
// does, and with a user at the machine.
int wmain(int argc, wchar_t** argv) {
  testing::InitGoogleTest(&argc, argv);
  luvek::win::ComInit com;
  luvek::win::Application application;
  luvek::test::AttentiveUser user;
  return RUN_ALL_TESTS();
}
