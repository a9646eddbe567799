#pragma once

#include <windows.h>

#include <string>

#include "settings/language.h"

namespace luvek {

// Windows' language identifier of a language the program speaks.
LANGID LanguageId(Language language);

// The tag of Windows' display language for the user ("de-DE"), as SpokenLanguage takes
// it; empty when Windows does not say.
std::u16string DisplayLanguageTag();

// From now on the program's texts are in the language `choice` speaks.
void SpeakLanguage(LanguageChoice choice);

}  // namespace luvek
