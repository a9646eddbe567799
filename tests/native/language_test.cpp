#include "settings/language.h"

#include <gtest/gtest.h>

namespace luvek {
namespace {

TEST(LanguageTest, TheChoiceOrWindowsDisplayLanguageIsSpoken) {
  const struct {
    LanguageChoice choice;
    const char16_t* display;
    Language spoken;
  } cases[] = {
      {LanguageChoice::kSystem, u"de-DE", Language::kGerman},
      {LanguageChoice::kSystem, u"de-CH", Language::kGerman},
      {LanguageChoice::kSystem, u"FR", Language::kFrench},
      {LanguageChoice::kSystem, u"es-419", Language::kSpanish},
      {LanguageChoice::kSystem, u"es_ES", Language::kSpanish},
      {LanguageChoice::kSystem, u"en-GB", Language::kEnglish},
      {LanguageChoice::kSystem, u"nl-NL", Language::kEnglish},  // one the program does not speak
      {LanguageChoice::kSystem, u"", Language::kEnglish},
      {LanguageChoice::kSystem, u"des-XX", Language::kEnglish},
      {LanguageChoice::kFrench, u"de-DE", Language::kFrench},
      {LanguageChoice::kEnglish, u"es-ES", Language::kEnglish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.choice) << " " << std::u16string(c.display).size());
    EXPECT_EQ(SpokenLanguage(c.choice, c.display), c.spoken);
  }
}

TEST(LanguageTest, StoredFormReadsBackAsWritten) {
  for (LanguageChoice choice :
       {LanguageChoice::kSystem, LanguageChoice::kEnglish, LanguageChoice::kGerman,
        LanguageChoice::kFrench, LanguageChoice::kSpanish}) {
    EXPECT_EQ(LanguageChoiceFromText(LanguageChoiceToText(choice)), choice);
  }
  EXPECT_EQ(LanguageChoiceToText(LanguageChoice::kGerman), u"de");
  for (const char16_t* damaged : {u"", u"DE", u"de-DE", u"System", u"german", u"d"}) {
    EXPECT_EQ(LanguageChoiceFromText(damaged), std::nullopt);
  }
}

}  // namespace
}  // namespace luvek
