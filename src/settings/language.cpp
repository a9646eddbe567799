#include "settings/language.h"

namespace luvek {
namespace {

constexpr std::u16string_view kTags[kLanguages] = {u"en", u"de", u"fr", u"es"};
constexpr std::u16string_view kSystemText = u"system";

// The primary subtag, "de" of "de-CH", in lower case.
std::u16string PrimarySubtag(std::u16string_view tag) {
  std::u16string primary;
  for (char16_t c : tag.substr(0, tag.find_first_of(u"-_"))) {
    primary += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  }
  return primary;
}

}  // namespace

Language SpokenLanguage(LanguageChoice choice, std::u16string_view display_language_tag) {
  if (choice != LanguageChoice::kSystem) return static_cast<Language>(static_cast<int>(choice) - 1);
  const std::u16string primary = PrimarySubtag(display_language_tag);
  for (int i = 0; i < kLanguages; ++i) {
    if (primary == kTags[i]) return static_cast<Language>(i);
  }
  return Language::kEnglish;
}

std::u16string_view LanguageTag(Language language) { return kTags[static_cast<int>(language)]; }

std::u16string LanguageChoiceToText(LanguageChoice choice) {
  if (choice == LanguageChoice::kSystem) return std::u16string(kSystemText);
  return std::u16string(kTags[static_cast<int>(choice) - 1]);
}

std::optional<LanguageChoice> LanguageChoiceFromText(std::u16string_view text) {
  if (text == kSystemText) return LanguageChoice::kSystem;
  for (int i = 0; i < kLanguages; ++i) {
    if (text == kTags[i]) return static_cast<LanguageChoice>(i + 1);
  }
  return std::nullopt;
}

}  // namespace luvek
