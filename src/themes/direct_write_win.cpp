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
  WriteFactory().QueryInterface(__uuidof(IDWriteFactory2), reinterpret_cast<void**>(newer.Put()));
  return newer;
}

win::ComPtr<ID2D1Factory> MakeDrawFactory() {
  win::ComPtr<ID2D1Factory> factory;
  CheckDrawing(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                 reinterpret_cast<void**>(factory.Put())),
               L"Direct2D");
  return factory;
}

// The emoji fonts, the system's own first; the others are those a user may have
// installed where the system has none.
constexpr const wchar_t* kEmojiFamilies[] = {L"Segoe UI Emoji", L"Twemoji Mozilla", L"Twemoji",
                                             L"Noto Color Emoji"};

win::ComPtr<IDWriteFont> EmojiFont(IDWriteFontCollection& fonts, DWRITE_FONT_WEIGHT weight,
                                   DWRITE_FONT_STYLE style, DWRITE_FONT_STRETCH stretch) {
  win::ComPtr<IDWriteFont> font;
  for (const wchar_t* name : kEmojiFamilies) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    if (FAILED(fonts.FindFamilyName(name, &index, &exists)) || !exists) continue;
    win::ComPtr<IDWriteFontFamily> family;
    if (FAILED(fonts.GetFontFamily(index, family.Put()))) continue;
    if (SUCCEEDED(family->GetFirstMatchingFont(weight, stretch, style, font.Put()))) break;
  }
  return font;
}

// The text from `position` to the end of what the source hands out at once.
std::u16string_view TextAt(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length) {
  const WCHAR* text = nullptr;
  UINT32 available = 0;
  if (FAILED(source->GetTextAtPosition(position, &text, &available)) || !text) return {};
  return {reinterpret_cast<const char16_t*>(text), std::min(available, length)};
}

class EmojiFirst final : public win::ComObject<EmojiFirst, IDWriteFontFallback> {
 public:
  explicit EmojiFirst(win::ComPtr<IDWriteFontFallback> system,
                      win::ComPtr<IDWriteFontCollection> fonts)
      : system_(std::move(system)), fonts_(std::move(fonts)) {}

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
    if (emoji > 0) {
      win::ComPtr<IDWriteFont> font = EmojiFont(*fonts_.Get(), weight, style, stretch);
      if (font) {
        *mapped_length = static_cast<UINT32>(emoji);
        *scale = 1.0f;
        font->AddRef();
        *mapped_font = font.Get();
        return S_OK;
      }
    }
    // Up to the next emoji, which the next call maps.
    UINT32 before_emoji = static_cast<UINT32>(text.size());
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (EmojiRunLength(text, i) > 0) {
        before_emoji = static_cast<UINT32>(i);
        break;
      }
    }
    if (text.empty()) before_emoji = length;
    return system_->MapCharacters(source, position, std::max<UINT32>(1, before_emoji), base_fonts,
                                  base_family, weight, style, stretch, mapped_length, mapped_font,
                                  scale);
  }

 private:
  friend class win::ComObject<EmojiFirst, IDWriteFontFallback>;
  ~EmojiFirst() = default;

  win::ComPtr<IDWriteFontFallback> system_;
  win::ComPtr<IDWriteFontCollection> fonts_;
};

}  // namespace

void CheckDrawing(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) {
    wchar_t code[16];
    std::swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    throw win::Error(win::Text(IDS_TEXT_CANNOT_BE_DRAWN, {what, code}));
  }
}

IDWriteFactory& WriteFactory() {
  static const win::ComPtr<IDWriteFactory> factory = MakeWriteFactory();
  return *factory.Get();
}

IDWriteFactory2* WriteFactory2() {
  static const win::ComPtr<IDWriteFactory2> factory = MakeWriteFactory2();
  return factory.Get();
}

ID2D1Factory& DrawFactory() {
  static const win::ComPtr<ID2D1Factory> factory = MakeDrawFactory();
  return *factory.Get();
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
    if (FAILED(names->FindLocaleName(L"en-us", &index, &exists)) || !exists) index = 0;
  }
  UINT32 length = 0;
  if (FAILED(names->GetStringLength(index, &length))) return {};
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
  *fallback.Put() = new EmojiFirst(std::move(system), SystemFonts());
  return fallback;
}

}  // namespace luvek
