#include "settings/language_win.h"

#include "win/text.h"
#include "win/texts.h"

namespace luvek {

LANGID LanguageId(Language language) {
  switch (language) {
    case Language::kGerman:
      return MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    case Language::kFrench:
      return MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
    case Language::kSpanish:
      return MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN);
    case Language::kEnglish:
      break;
  }
  return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

std::u16string DisplayLanguageTag() {
  wchar_t tag[LOCALE_NAME_MAX_LENGTH] = {};
  if (!LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), tag,
                        LOCALE_NAME_MAX_LENGTH, 0)) {
    return u"";
  }
  return win::ToU16(tag);
}

void SpeakLanguage(LanguageChoice choice) {
  win::SetTextLanguage(LanguageId(SpokenLanguage(choice, DisplayLanguageTag())));
}

}  // namespace luvek
