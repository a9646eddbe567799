#pragma once

#include <string>

#include "settings/settings.h"

namespace luvek {

// Where the settings live, below HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKey[] = L"software\\Marlowind\\Luvek";
// Start with Windows: one value in the user's Run key holding the quoted program path.
inline constexpr wchar_t kRunKey[] = L"software\\microsoft\\windows\\currentversion\\run";
inline constexpr wchar_t kRunValueName[] = L"Luvek";

inline constexpr wchar_t kStatusValue[] = L"status";
inline constexpr wchar_t kOpacityValue[] = L"opacity";
inline constexpr wchar_t kClickThroughValue[] = L"clickthrough";
inline constexpr wchar_t kStartWithWindowsValue[] = L"startwithwindows";
inline constexpr wchar_t kThemeIdValue[] = L"themeid";
inline constexpr wchar_t kAlignmentValue[] = L"alignment";
inline constexpr wchar_t kShowSplashValue[] = L"showsplash";
// Where the user put the overlay (see PlaceToText), written once there is such a place.
inline constexpr wchar_t kPositionValue[] = L"position";
// How the overlay keeps out of the way (flags), and when it shows (see ScheduleToText).
inline constexpr wchar_t kFadeUnderCursorValue[] = L"fadeundercursor";
inline constexpr wchar_t kOutOfTheWayValue[] = L"outoftheway";
inline constexpr wchar_t kPrivateValue[] = L"private";
inline constexpr wchar_t kScheduleValue[] = L"schedule";

// Reads the settings from the registry into `settings`, creating the (empty) settings
// key on a first start. A value that is missing, of the wrong type or unreadable (an
// opacity that is no number, a damaged schedule or place) gives its default; an
// opacity out of range is held within it. When the key can be neither opened nor
// created every setting keeps what it held. Writes no value.
void LoadSettings(Settings& settings);

// Writes the settings in their stored forms (texts as REG_SZ, flags as REG_DWORD 0/1,
// replacing whatever type was there): status, themeid, alignment, opacity and the three
// flags, the place once there is one, then the way the overlay behaves; then it adds or
// removes the Run entry for "start with Windows". A write that fails throws win::Error
// "Failed to set data for '<name>'" and ends the save there: what was written before
// stays, nothing after it is written.
void SaveSettings(const Settings& settings);

// The Run entry's text: the full path of the running executable in double quotes.
std::wstring RunEntryForProgram();

}  // namespace luvek
