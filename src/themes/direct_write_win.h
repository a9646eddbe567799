#pragma once

#include <dwrite_2.h>

#include <string>
#include <vector>

#include "win/com.h"

namespace luvek {

// The process's DirectWrite factory, made at the first call and kept: it caches the
// system's font collection. Throws win::Error when DirectWrite cannot be had.
IDWriteFactory& WriteFactory();
// The same factory's newer interface, for colour glyphs and font fallback; null where
// the system's DirectWrite is older (Windows 7), which draws without them.
IDWriteFactory2* WriteFactory2();

// The installed fonts as DirectWrite sees them; `check_for_updates` reads the system
// again, for fonts installed while the program runs.
win::ComPtr<IDWriteFontCollection> SystemFonts(bool check_for_updates = false);

// The family's name in the user's language, else in US English, else its first.
std::wstring FamilyName(IDWriteFontFamily& family);

// The user's locale name ("en-US"), which picks regional glyphs (Japanese or Chinese
// forms of the same character, say).
std::wstring UserLocale();

// Raises win::Error saying which step of drawing text failed, with its HRESULT.
void CheckDrawing(HRESULT hr, const wchar_t* what);

// A font fallback that sends emoji to the system's colour emoji font, where one is
// installed, and everything else to the system's own fallback: that one has no
// entry for emoji on every system. Null where the system has no fallback to ask.
win::ComPtr<IDWriteFontFallback> EmojiFirstFallback(IDWriteFactory2& factory);

}  // namespace luvek
