#include "ui/page_tabs.h"

#include <commctrl.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "base/ui_text.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

// The tabs' captions, in the order of the pages.
constexpr UINT kPageCaptions[] = {IDS_TAB_REMINDERS, IDS_TAB_SETTINGS, IDS_TAB_BEHAVIOUR,
                                  IDS_TAB_SCHEDULE,  IDS_TAB_WHEN,     IDS_TAB_KEYS,
                                  IDS_TAB_HISTORY,   IDS_TAB_ABOUT};
constexpr int kPageCount = static_cast<int>(std::size(kPageCaptions));

// Eight captions fit the window's width only with less room around each than the
// default, so that none scrolls out of sight.
void SizeTabs(HWND tabs, UINT dpi) {
  SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(win::Scaled(3, dpi), win::Scaled(3, dpi)));
}

}  // namespace

void PageTabs::Create(HWND form, int id, HFONT font, int width, int height, UINT dpi) {
  const win::ControlSpec strip{id, WC_TABCONTROLW, 0, 0, 0, width, height, WS_CLIPCHILDREN};
  tabs_ = win::CreateControl(form, strip, font);
  // The dialog keys look for controls only inside windows marked as holding some.
  SetWindowLongW(tabs_, GWL_EXSTYLE, GetWindowLongW(tabs_, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  SizeTabs(tabs_, dpi);  // before the items, which take their widths from it
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  int position = 0;
  for (UINT caption : kPageCaptions) {
    std::wstring text = win::Text(caption);
    item.pszText = text.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, position++, reinterpret_cast<LPARAM>(&item));
  }
}

void PageTabs::SetPages(std::vector<HWND> pages) {
  pages_ = std::move(pages);
  ShowPage(0);
}

RECT PageTabs::PageArea(int width, int height) const {
  RECT area{0, 0, width, height};
  SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  return area;
}

void PageTabs::SetFont(HFONT font, UINT dpi) {
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  SizeTabs(tabs_, dpi);
}

void PageTabs::ShowSelected() {
  ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
}

void PageTabs::ShowPage(int page) {
  for (int position = 0; position < static_cast<int>(pages_.size()); ++position) {
    ShowWindow(pages_[position], page == position ? SW_SHOW : SW_HIDE);
  }
}

bool PageTabs::OnPageKey(const MSG& msg) {
  const int current = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (msg.message == WM_KEYDOWN && ctrl &&
      (msg.wParam == VK_TAB || msg.wParam == VK_NEXT || msg.wParam == VK_PRIOR)) {
    const bool back = msg.wParam == VK_PRIOR || (msg.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
    SwitchToPage((current + (back ? kPageCount - 1 : 1)) % kPageCount);
    return true;
  }
  if (msg.message != WM_SYSCHAR) return false;
  const char16_t typed = static_cast<char16_t>(msg.wParam);
  const std::optional<char16_t> wanted = AccessKeyOf(std::u16string(u"&") + typed);
  // A key of the page shown is its control's before it is a tab's.
  for (HWND sheet = GetWindow(tabs_, GW_CHILD); sheet; sheet = GetWindow(sheet, GW_HWNDNEXT)) {
    if (!IsWindowVisible(sheet)) continue;
    for (HWND control = GetWindow(sheet, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
      if (AccessKeyOf(win::ToU16(win::ControlText(control))) == wanted) return false;
    }
  }
  for (int page = 0; page < kPageCount; ++page) {
    if (AccessKeyOf(win::ToU16(win::Text(kPageCaptions[page]))) == wanted) {
      SwitchToPage(page);
      return true;
    }
  }
  return false;
}

void PageTabs::SwitchToPage(int page) {
  SendMessageW(tabs_, TCM_SETCURSEL, page, 0);
  ShowPage(page);
  if (HWND first = GetNextDlgTabItem(pages_[page], nullptr, FALSE)) SetFocus(first);
}

}  // namespace luvek
