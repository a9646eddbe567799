/*
 * Gives text drawing its DirectWrite access: the shared factory, the installed fonts, names in the
 * user's language and a fallback that puts emoji first. Both factory getters build on one object,
 * since the newer interface is queried from the basic factory. EmojiFirstFallback looks up an
 * emoji font once and hands it to an EmojiFirst object, which DirectWrite then calls during
 * layout, one stretch of text at a time. Failures split in two: a missing factory or font
 * collection throws through CheckDrawing, while missing extras come back as null or an empty
 * string that callers must test for.
 */
#include "themes/direct_write_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "themes/text_direction.h"
#include "win/error.h"
#include "win/texts.h"

namespace luvek {
namespace {

win::ComPtr<IDWriteFactory> MakeWriteFactory() {
  win::ComPtr<IDWriteFactory> factory;
  CheckDrawing(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(factory.Put())),
               L"DirectWrite");
  return factory;
}

win::ComPtr<IDWriteFactory2> MakeWriteFactory2() {
  win::ComPtr<IDWriteFactory2> newer;
  // The result is not checked because a failed query leaves the pointer null, which is how callers
  // learn that the interface is missing.
  WriteFactory().QueryInterface(__uuidof(IDWriteFactory2), reinterpret_cast<void**>(newer.Put()));
  return newer;
}

// The emoji fonts, the system's own first; the others are those a user may have
// installed where the system has none.
constexpr const wchar_t* kEmojiFamilies[] = {L"Segoe UI Emoji", L"Twemoji Mozilla", L"Twemoji",
                                             L"Noto Color Emoji"};

// Tries the families in list order and stops at the first that yields a font, so the order is the
// preference. Any failure moves on to the next name; null comes back when none is installed.
win::ComPtr<IDWriteFont> EmojiFont(IDWriteFontCollection& fonts) {
  win::ComPtr<IDWriteFont> font;
  for (const wchar_t* name : kEmojiFamilies) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    if (FAILED(fonts.FindFamilyName(name, &index, &exists)) || !exists) continue;
    win::ComPtr<IDWriteFontFamily> family;
    if (FAILED(fonts.GetFontFamily(index, family.Put()))) continue;
    if (SUCCEEDED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL,
                                               DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                               font.Put()))) {
      break;
    }
  }
  return font;
}

// The text from `position` to the end of what the source hands out at once.
std::u16string_view TextAt(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length) {
  const WCHAR* text = nullptr;
  UINT32 available = 0;
  if (FAILED(source->GetTextAtPosition(position, &text, &available)) || !text) return {};
  // The source may hand out more than was asked for, so the view is cut to `length`. It may also
  // hand out less, and then only that first block is looked at.
  return {reinterpret_cast<const char16_t*>(text), std::min(available, length)};
}

class EmojiFirst final : public win::ComObject<EmojiFirst, IDWriteFontFallback> {
 public:
  // `emoji` may be null: then every character goes to the system's fallback.
  EmojiFirst(win::ComPtr<IDWriteFontFallback> system, win::ComPtr<IDWriteFont> emoji)
      : system_(std::move(system)), emoji_(std::move(emoji)) {}

  static bool Answers(REFIID iid) {
    return iid == __uuidof(IUnknown) || iid == __uuidof(IDWriteFontFallback);
  }

  HRESULT STDMETHODCALLTYPE MapCharacters(IDWriteTextAnalysisSource* source, UINT32 position,
                                          UINT32 length, IDWriteFontCollection* base_fonts,
                                          const WCHAR* base_family, DWRITE_FONT_WEIGHT weight,
                                          DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch,
                                          UINT32* mapped_length, IDWriteFont** mapped_font,
                                          FLOAT* scale) override {
    const std::u16string_view text = TextAt(source, position, length);
    const std::size_t emoji = EmojiRunLength(text, 0);
    // An emoji run takes the stored font whatever weight, style or stretch the layout asked for.
    // With no such font, the run goes on to the system's fallback below.
    if (emoji > 0 && emoji_) {
      *mapped_length = static_cast<UINT32>(emoji);
      *scale = 1.0f;
      // The caller receives a reference of its own and releases it; without this the font would be
      // freed while emoji_ still points to it.
      emoji_->AddRef();
      *mapped_font = emoji_.Get();
      return S_OK;
    }
    // Up to the next emoji, which the next call maps.
    UINT32 before_emoji = static_cast<UINT32>(text.size());
    // Starts at 1 so that at least one unit is mapped. For two letters followed by an emoji, the
    // run is found at i = 2, so the system is asked about 2 units and the emoji begins the next
    // call.
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (EmojiRunLength(text, i) > 0) {
        before_emoji = static_cast<UINT32>(i);
        break;
      }
    }
    if (text.empty()) before_emoji = length;
    // The floor of 1 matters only when the text is empty and `length` is 0.
    return system_->MapCharacters(source, position, std::max<UINT32>(1, before_emoji), base_fonts,
                                  base_family, weight, style, stretch, mapped_length, mapped_font,
                                  scale);
  }

 private:
  friend class win::ComObject<EmojiFirst, IDWriteFontFallback>;
  // Private, so that only the reference-counting base can end the object's life; one on the stack
  // would not compile.
  ~EmojiFirst() = default;

  win::ComPtr<IDWriteFontFallback> system_;
  // Found before any layout asks: DirectWrite may hold its font collection's lock
  // while it asks, and a look-up in the collection then would wait for ever.
  win::ComPtr<IDWriteFont> emoji_;
};

}  // namespace

void CheckDrawing(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) {
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    throw win::Error(win::Text(IDS_TEXT_LAYOUT_FAILED, {what, code}));
  }
}

IDWriteFactory& WriteFactory() {
  // If making the factory throws, the static stays unset and the next call tries again.
  static const win::ComPtr<IDWriteFactory> factory = MakeWriteFactory();
  return *factory.Get();
}

IDWriteFactory2* WriteFactory2() {
  static const win::ComPtr<IDWriteFactory2> factory = MakeWriteFactory2();
  return factory.Get();
}

win::ComPtr<IDWriteFontCollection> SystemFonts(bool check_for_updates) {
  win::ComPtr<IDWriteFontCollection> fonts;
  CheckDrawing(WriteFactory().GetSystemFontCollection(fonts.Put(), check_for_updates), L"fonts");
  return fonts;
}

std::wstring FamilyName(IDWriteFontFamily& family) {
  win::ComPtr<IDWriteLocalizedStrings> names;
  if (FAILED(family.GetFamilyNames(names.Put())) || names->GetCount() == 0) return {};
  UINT32 index = 0;
  BOOL exists = FALSE;
  const std::wstring locale = UserLocale();
  if (FAILED(names->FindLocaleName(locale.c_str(), &index, &exists)) || !exists) {
    // A search that finds nothing can leave `index` unusable, so it is set back to the first name,
    // which exists because the count was checked above.
    if (FAILED(names->FindLocaleName(L"en-us", &index, &exists)) || !exists) index = 0;
  }
  UINT32 length = 0;
  if (FAILED(names->GetStringLength(index, &length))) return {};
  // GetStringLength leaves out the closing NUL but GetString writes it, hence one extra unit, cut
  // off again by the resize.
  std::wstring name(length + 1, L'\0');
  if (FAILED(names->GetString(index, name.data(), length + 1))) return {};
  name.resize(length);
  return name;
}

std::wstring UserLocale() {
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  if (GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH) == 0) return L"en-us";
  return locale;
}

win::ComPtr<IDWriteFontFallback> EmojiFirstFallback(IDWriteFactory2& factory) {
  win::ComPtr<IDWriteFontFallback> system;
  if (FAILED(factory.GetSystemFontFallback(system.Put()))) return {};
  win::ComPtr<IDWriteFontFallback> fallback;
  *fallback.Put() = new EmojiFirst(std::move(system), EmojiFont(*SystemFonts().Get()));
  return fallback;
}

}  // namespace luvek
