#pragma once

#include <windows.h>

#include "ui/page_ids.h"
#include "win/colour_scheme.h"
#include "win/picture_box.h"
#include "win/tab_sheet.h"

namespace luvek {

// Control identifiers of the About page, also used by tests.
enum AboutControl : int {
  kAboutHeader = kAboutPageIds,
  kAboutDetails,
  kOpenLog,
  kDonate,
  kWebsite,
  kAboutPageIdsEnd,
};
static_assert(kAboutPageIdsEnd <= kSchedulePageIds,
              "the About page's identifiers stay in their block");

// The settings window's About page: a header picture across the page, the version and
// the program's details below it, and buttons that open the log, the way to donate and
// the website, which the page opens itself.
class AboutPage {
 public:
  void Create(HWND tab_control, const RECT& area, HFONT font);
  void Layout(HFONT font, UINT dpi);
  // The header spans the page, `width` wide.
  void SpanHeader(int width, UINT dpi);
  // Where the page's last row ends, in 96-DPI units.
  static int Bottom();
  HWND Handle() const { return sheet_.Handle(); }
  HWND Header() const { return header_.Handle(); }
  // Opens what a button of the page stands for; false for a control of another page.
  bool OnCommand(int id);
  void SetColourScheme(win::ColourScheme scheme) { header_.SetColourScheme(scheme); }

 private:
  HWND Control(int id) const { return GetDlgItem(sheet_.Handle(), id); }

  win::TabSheet sheet_;
  win::PictureBox header_;
};

}  // namespace luvek
