#pragma once

#include <string>

namespace luvek {

// The stored name of the newest crash report the user was told of.
inline constexpr wchar_t kCrashReportSeenValue[] = L"crashreportseen";

// At a start after a crash: says once that a crash report was saved, and opens its folder
// when the user wants it. A report already told of is not told again; the newest one's
// name is stored before the box shows, so that a box closed any way counts as told.
void OfferNewCrashReport(const std::wstring& folder);

}  // namespace luvek
