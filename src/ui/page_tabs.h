#pragma once

#include <windows.h>

#include <vector>

namespace luvek {

// The settings window's tab control: a tab for each page, in the order of the pages,
// and of the pages the one of the selected tab shown. Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Page Down and Ctrl+Page Up move between the pages, and Alt with a tab's access
// key opens its page.
class PageTabs {
 public:
  // Makes the tab control as the child `id` of `form`, `width` by `height`, with the
  // tabs' captions, their room for `dpi`; the pages are made in it next (see SetPages).
  void Create(HWND form, int id, HFONT font, int width, int height, UINT dpi);
  HWND Handle() const { return tabs_; }
  // The pages, made in the tab control, in the order of the tabs; the first is shown.
  void SetPages(std::vector<HWND> pages);
  const std::vector<HWND>& Pages() const { return pages_; }
  // Where each page lies when the tab control is `width` by `height`: its display area.
  RECT PageArea(int width, int height) const;
  // The tabs in `font` and with room for their captions at `dpi`.
  void SetFont(HFONT font, UINT dpi);
  // Shows the page of the selected tab, as a click on a tab asks.
  void ShowSelected();
  // True when `msg` was a key that moves between the pages.
  bool OnPageKey(const MSG& msg);

 private:
  void ShowPage(int page);
  // As a click on its tab, and the keyboard goes to the page's first control.
  void SwitchToPage(int page);

  HWND tabs_ = nullptr;
  std::vector<HWND> pages_;
};

}  // namespace luvek
