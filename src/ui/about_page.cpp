#include "ui/about_page.h"

#include <commctrl.h>

#include <exception>
#include <string>

#include "settings/links.h"
#include "win/application.h"
#include "win/control_rows.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/error.h"
#include "win/files.h"
#include "win/log_file.h"
#include "win/png_loading.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr int kHeaderHeight = 128;

// The page's rows below the header, from top to bottom.
const win::LaidOutRows& Rows() {
  static const win::LaidOutRows rows = win::LayOutRows(
      {
          {8, {{kAboutDetails, WC_STATICW, 0, 3, 0, 164, 86, SS_LEFT | SS_NOPREFIX}}},
          {3,
           {{kOpenLog, WC_BUTTONW, IDS_OPEN_LOG, 42, 0, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
            {kDonate, WC_BUTTONW, IDS_DONATE, 123, 0, 75, 25, BS_PUSHBUTTON | WS_TABSTOP},
            {kWebsite, WC_BUTTONW, IDS_WEBSITE, 204, 0, 75, 25, BS_PUSHBUTTON | WS_TABSTOP}}},
      },
      kHeaderHeight);
  return rows;
}

// The log as the user's viewer for text shows it; its folder while nothing is logged yet.
void OpenLog() {
  const std::wstring folder = win::LogFolder();
  if (folder.empty()) return;
  const std::wstring log = folder + L"\\luvek.log";
  if (win::FileExists(log)) {
    win::OpenInShell(log);
    return;
  }
  win::ForceDirectories(folder);
  win::OpenInShell(folder);
}

}  // namespace

int AboutPage::Bottom() { return Rows().bottom; }

void AboutPage::Create(HWND tab_control, const RECT& area, HFONT font) {
  sheet_.Create(tab_control, area);
  for (const auto& row : Rows().controls) win::CreateControl(sheet_.Handle(), row, font);
  SetWindowTextW(Control(kAboutDetails),
                 win::Text(IDS_ABOUT_DETAILS, {L"" LUVEK_SHORT_VERSION}).c_str());
  RECT sheet{};
  GetClientRect(sheet_.Handle(), &sheet);
  header_.Create(sheet_.Handle(), 0, 0, sheet.right, kHeaderHeight,
                 win::PictureBox::Mode::kFitCentred);
  SetWindowLongPtrW(header_.Handle(), GWLP_ID, kAboutHeader);
  try {
    header_.SetPicture(LoadPngFromResource(GetModuleHandleW(nullptr), L"ABOUTHEADER"));
  } catch (const std::exception& e) {
    win::ShowErrorBox(win::DescribeException(e));
  }
}

void AboutPage::Layout(HFONT font, UINT dpi) {
  for (const auto& row : Rows().controls) win::PlaceControl(Control(row.id), row, font, dpi);
}

void AboutPage::SpanHeader(int width, UINT dpi) {
  SetWindowPos(header_.Handle(), nullptr, 0, 0, width, win::Scaled(kHeaderHeight, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

bool AboutPage::OnCommand(int id) {
  switch (id) {
    case kDonate:
      win::OpenInShell(win::ToWide(DonateLink()));
      return true;
    case kWebsite:
      win::OpenInShell(win::ToWide(WebsiteAddress()));
      return true;
    case kOpenLog:
      OpenLog();
      return true;
  }
  return false;
}

}  // namespace luvek
