#include "settings/reminder_rules.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

using Texts = std::vector<std::u16string>;

// Stored data with NULs inside, which a u"" literal would end at.
std::u16string Data(std::u16string_view text) { return std::u16string(text); }

TEST(ReminderRulesTest, TextOrderStoredFormReadsBackAndAnythingElseIsNone) {
  for (TextOrder order : {TextOrder::kInOrder, TextOrder::kShuffled}) {
    EXPECT_EQ(TextOrderFromText(TextOrderToText(order)), order);
  }
  EXPECT_EQ(TextOrderToText(TextOrder::kInOrder), u"inorder");
  EXPECT_EQ(TextOrderToText(TextOrder::kShuffled), u"shuffled");
  for (const char16_t* other : {u"", u"InOrder", u"shuffled ", u"random", u"in order"}) {
    EXPECT_EQ(TextOrderFromText(other), std::nullopt);
  }
}

TEST(ReminderRulesTest, TextListIsWrittenAsMultiStringData) {
  using namespace std::string_view_literals;
  EXPECT_EQ(TextListToMultiString({}), Data(u"\0\0"sv));
  EXPECT_EQ(TextListToMultiString({u"Default"}), Data(u"Default\0\0"sv));
  EXPECT_EQ(TextListToMultiString({u"a", u"Big b"}), Data(u"a\0Big b\0\0"sv));
  // What reading would drop is not written.
  EXPECT_EQ(TextListToMultiString({u"", u"a", std::u16string(201, u'x'), Data(u"b\0c"sv)}),
            Data(u"a\0\0"sv));
  EXPECT_EQ(TextListToMultiString({u"", u""}), Data(u"\0\0"sv));
  const Texts many(60, u"t");
  EXPECT_EQ(TextListFromMultiString(TextListToMultiString(many)), Texts(50, u"t"));
}

TEST(ReminderRulesTest, TextListIsReadLeniently) {
  using namespace std::string_view_literals;
  const std::u16string longest(200, u'x');
  const struct {
    const char* what;
    std::u16string data;
    Texts texts;
  } cases[] = {
      {"as written", Data(u"a\0Big b\0\0"sv), {u"a", u"Big b"}},
      {"empty list", Data(u"\0\0"sv), {}},
      {"no data", u"", {}},
      {"one NUL", Data(u"\0"sv), {}},
      {"no final NUL", Data(u"a\0b\0"sv), {u"a", u"b"}},
      {"no NUL at all", u"a", {u"a"}},
      {"empty entries inside", Data(u"\0\0a\0\0\0b\0\0"sv), {u"a", u"b"}},
      {"200 units kept", longest + Data(u"\0\0"sv), {longest}},
      {"201 units skipped", longest + u"x" + Data(u"\0b\0\0"sv), {u"b"}},
      {"kept as written, spaces and all", Data(u" a \0A\0a\0\0"sv), {u" a ", u"A", u"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextListFromMultiString(c.data), c.texts);
  }
  std::u16string sixty;
  for (int i = 0; i < 60; ++i) sixty += std::u16string(1, static_cast<char16_t>(u'A' + i)) + u'\0';
  const Texts read = TextListFromMultiString(sixty);
  ASSERT_EQ(read.size(), kMaxTextsPerReminder);
  EXPECT_EQ(read.front(), u"A");
  EXPECT_EQ(read.back(), std::u16string(1, static_cast<char16_t>(u'A' + 49)))
      << "the first 50 kept";
}

TEST(ReminderRulesTest, ReminderNames) {
  const struct {
    std::u16string name;
    bool valid;
  } cases[] = {
      {u"Reminder 1", true},
      {u"x", true},
      {std::u16string(40, u'n'), true},
      {u"  " + std::u16string(40, u'n') + u"   ", true},  // trimmed to 40
      {std::u16string(41, u'n'), false},
      {u"", false},
      {u"    ", false},
      {u"a\tb", false},
      {u"line\nbreak", false},
      {u"a\u007F", false},
      {u"a\u0085", false},
      {u"Pause \u00E0 midi", true},
      {u"\U0001F600 break", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidReminderName(c.name), c.valid) << std::string(c.name.begin(), c.name.end());
  }
  EXPECT_EQ(DefaultReminderName(1, u"Reminder %1"), u"Reminder 1");
  EXPECT_EQ(DefaultReminderName(20, u"Erinnerung %1"), u"Erinnerung 20");
  EXPECT_EQ(DefaultReminderName(3, std::u16string(80, u'x') + u" %1"), u"3")
      << "too long to be a name";
}

}  // namespace
}  // namespace luvek
