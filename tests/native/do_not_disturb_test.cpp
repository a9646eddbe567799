#include "reminding/do_not_disturb.h"

#include <gtest/gtest.h>

#include <vector>

namespace luvek {
namespace {

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> bytes;
  for (int value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

// Only the form Windows is known to publish counts; everything else holds nothing back.
TEST(DoNotDisturbTest, OnlyTheKnownFourByteProfilesCount) {
  const struct {
    const char* what;
    bool read;
    std::vector<std::byte> data;
    DoNotDisturbProfile profile;
  } cases[] = {
      {"off", true, Bytes({0, 0, 0, 0}), DoNotDisturbProfile::kOff},
      {"priority only", true, Bytes({1, 0, 0, 0}), DoNotDisturbProfile::kOn},
      {"alarms only", true, Bytes({2, 0, 0, 0}), DoNotDisturbProfile::kOn},
      {"a profile not seen before", true, Bytes({3, 0, 0, 0}), DoNotDisturbProfile::kNotKnown},
      {"a high byte set", true, Bytes({1, 0, 0, 1}), DoNotDisturbProfile::kNotKnown},
      {"eight bytes", true, Bytes({1, 0, 0, 0, 0, 0, 0, 0}), DoNotDisturbProfile::kNotKnown},
      {"three bytes", true, Bytes({1, 0, 0}), DoNotDisturbProfile::kNotKnown},
      {"nothing published yet", true, {}, DoNotDisturbProfile::kNotKnown},
      {"a failed read", false, Bytes({1, 0, 0, 0}), DoNotDisturbProfile::kNotKnown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileFromPublishedState(c.read, c.data), c.profile) << c.what;
  }
}

TEST(DoNotDisturbTest, TheProfilePassesThroughAMessageNumber) {
  for (DoNotDisturbProfile profile :
       {DoNotDisturbProfile::kNotKnown, DoNotDisturbProfile::kOff, DoNotDisturbProfile::kOn}) {
    EXPECT_EQ(ProfileFromMessageNumber(ProfileToMessageNumber(profile)), profile);
  }
  EXPECT_EQ(ProfileFromMessageNumber(7), DoNotDisturbProfile::kNotKnown);
  EXPECT_EQ(ProfileFromMessageNumber(~std::uintptr_t{0}), DoNotDisturbProfile::kNotKnown);
}

}  // namespace
}  // namespace luvek
