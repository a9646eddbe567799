#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luvek {

// The languages the program speaks.
enum class Language { kEnglish, kGerman, kFrench, kSpanish };
inline constexpr int kLanguages = 4;

// The user's choice on the Settings page: Windows' display language, or one of the four.
enum class LanguageChoice { kSystem, kEnglish, kGerman, kFrench, kSpanish };

// The language to speak: the one chosen, or for kSystem the one of Windows' display
// language, given as its tag ("de-DE", "fr", "es-419"); English where the program does
// not speak that.
Language SpokenLanguage(LanguageChoice choice, std::u16string_view display_language_tag);

// The language's two-letter tag ("en", "de", "fr", "es").
std::u16string_view LanguageTag(Language language);

// The stored form: "system", "en", "de", "fr", "es"; anything else gives no value.
std::u16string LanguageChoiceToText(LanguageChoice choice);
std::optional<LanguageChoice> LanguageChoiceFromText(std::u16string_view text);

}  // namespace luvek
