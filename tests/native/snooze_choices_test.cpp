#include "reminding/snooze_choices.h"

#include <gtest/gtest.h>

#include <array>

namespace luvek {
namespace {

TEST(SnoozeChoicesTest, TheReminderOwnLengthComesFirstThenTheOthersInOrder) {
  const struct {
    int own;
    std::array<int, 4> offered;
  } cases[] = {
      {10, {10, 5, 15, 30}},
      {5, {5, 10, 15, 30}},
      {15, {15, 5, 10, 30}},
      {30, {30, 5, 10, 15}},
      // Not a length the user can choose: the default's order.
      {0, {10, 5, 15, 30}},
      {7, {10, 5, 15, 30}},
      {-30, {10, 5, 15, 30}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnoozeChoices(c.own), c.offered) << c.own;
  }
}

}  // namespace
}  // namespace luvek
