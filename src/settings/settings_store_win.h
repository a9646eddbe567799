#pragma once

#include <string>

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
// The alignment that puts the overlay where the user put it; any other program reads it
// as bottom right.
inline constexpr wchar_t kAlignmentWhereIPutIt[] = L"user";

// The user's settings as stored. Texts are kept exactly as read; judging them (an
// opacity that is no number, an unknown alignment) is left to the code that uses them.
struct Settings {
  std::wstring status;
  std::wstring opacity;
  bool clickthrough = false;
  bool startwithwindows = false;
  bool showsplash = false;
  std::wstring themeid;
  std::wstring alignment;
  std::wstring position;  // empty until the user drags the overlay
  bool fadeundercursor = true;
  bool outoftheway = true;
  bool hiddenfromcapture = false;  // stored as "private"
  std::wstring schedule = L"always";
};

// Reads the settings from the registry into `settings`, creating the (empty) settings key on a first
// start. A value that is missing or of the wrong type gives its default; when the key
// can be neither opened nor created every setting keeps what it held. Writes no value.
void LoadSettings(Settings& settings);

// Flags stored as anything but 0 need no clean-up: the registry reader turns any
// non-zero number into true, and bool holds nothing else.

// Writes the settings (texts as REG_SZ, flags as REG_DWORD 0/1, replacing whatever type
// was there): the first seven, then the way the overlay behaves; then it adds or removes the Run entry for startwithwindows. A write that
// fails throws win::Error "Failed to set data for '<name>'" and ends the save there:
// what was written before stays, nothing after it is written.
void SaveSettings(const Settings& settings);

// The Run entry's text: the full path of the running executable in double quotes.
std::wstring RunEntryForProgram();

}  // namespace luvek
