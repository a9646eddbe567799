#pragma once

namespace luvek {

// Each part of the settings window numbers its controls in a block of its own, from the
// block's first identifier; each page's enum ends with one past its last identifier,
// which its header checks against the next block's first. A command's identifier then
// names one control of one page, which finds it with GetDlgItem and handles its commands.
inline constexpr int kSettingsPageIds = 100;  // the tabs and the Settings page
inline constexpr int kRemindersPageIds = 130;
inline constexpr int kBehaviourPageIds = 150;
inline constexpr int kTimingPageIds = 180;
inline constexpr int kKeysPageIds = 210;
inline constexpr int kAboutPageIds = 240;
inline constexpr int kSchedulePageIds = 270;
inline constexpr int kHistoryPageIds = 310;
inline constexpr int kPageIdsEnd = 340;

}  // namespace luvek
