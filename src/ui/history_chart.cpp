#include "ui/history_chart.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "ui/history_texts.h"
#include "win/accessible.h"
#include "win/dpi.h"
#include "win/text_ids.h"
#include "win/texts.h"

namespace luvek {
namespace {

constexpr int kPadding = 4;

// A day's element paints nothing and lets the pointer through to the chart beneath,
// whose tooltips follow it: it is there for screen readers alone.
LRESULT CALLBACK DayElementProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      ValidateRect(window, nullptr);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

const win::WindowClass& DayElementClass() {
  static const win::WindowClass window_class(L"LuvekHistoryDay", &DayElementProcedure);
  return window_class;
}

const win::WindowClass& ChartClass() {
  static const win::WindowClass window_class(kHistoryChartClass, &win::Window::Procedure);
  return window_class;
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

std::uint64_t Height(const DayCounts& counts) {
  return counts.done + counts.snoozed + counts.ran_out + HeldBackInAll(counts);
}

}  // namespace

ChartColours ChartColoursFor(win::ColourScheme scheme) {
  const win::SchemeColours page(scheme);
  switch (scheme) {
    case win::ColourScheme::kHighContrast:
      // The system's colours alone; what was held back is an outline in the text's colour.
      return {GetSysColor(COLOR_WINDOW),    GetSysColor(COLOR_WINDOWTEXT),
              GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HOTLIGHT),
              GetSysColor(COLOR_GRAYTEXT),  GetSysColor(COLOR_WINDOW)};
    case win::ColourScheme::kDark:
      return {page.Face(),       page.Text(),        RGB(92, 196, 128),
              RGB(240, 180, 60), RGB(150, 150, 150), RGB(72, 86, 108)};
    case win::ColourScheme::kLight:
      break;
  }
  return {page.Face(),       page.Text(),        RGB(46, 139, 87),
          RGB(222, 150, 20), RGB(128, 128, 128), RGB(196, 212, 234)};
}

void HistoryChart::Create(HWND parent, int id, int first_day_id) {
  first_day_id_ = first_day_id;
  win::WindowParams params;
  params.class_name = ChartClass().Name();
  params.style = WS_CHILD | WS_VISIBLE;
  params.owner = parent;
  CreateHandle(params);
  SetWindowLongPtrW(Handle(), GWLP_ID, id);
  win::SetAccessibleName(Handle(), win::Text(IDS_HISTORY_CHART_NAME), ROLE_SYSTEM_CHART);
  tooltip_ = win::WindowHandle(CreateWindowExW(
      WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
      Handle(), nullptr, GetModuleHandleW(nullptr), nullptr));
  SetDpi(96);
}

void HistoryChart::SetDays(std::vector<HistoryDay> days) {
  days_ = std::move(days);
  UpdateDayElements();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void HistoryChart::SetColourScheme(win::ColourScheme scheme) {
  scheme_ = scheme;
  colours_ = ChartColoursFor(scheme);
  InvalidateRect(Handle(), nullptr, FALSE);
}

void HistoryChart::SetDpi(UINT dpi) {
  dpi_ = dpi;
  if (tooltip_) SendMessageW(tooltip_.Get(), TTM_SETMAXTIPWIDTH, 0, win::Scaled(320, dpi));
  UpdateDayElements();
  InvalidateRect(Handle(), nullptr, FALSE);
}

int HistoryChart::TextHeight() const {
  if (!font_) return win::Scaled(13, dpi_);
  win::WindowDc screen(nullptr);
  win::SelectGuard select(screen.Get(), font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.Get(), &metrics);
  return metrics.tmHeight;
}

int HistoryChart::PlotTop() const { return 2 * win::Scaled(kPadding, dpi_) + TextHeight(); }

int HistoryChart::PlotBottom() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  return client.bottom - TextHeight() - win::Scaled(kPadding, dpi_) / 2;
}

BarColumn HistoryChart::ColumnOf(std::size_t day) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  const auto count = static_cast<int>(std::max<std::size_t>(days_.size(), 1));
  const int index = static_cast<int>(day);
  const int left = MulDiv(client.right, index, count);
  const int right = MulDiv(client.right, index + 1, count);
  const int margin = (right - left) / 5;
  return {{left, PlotTop(), right, client.bottom}, left + margin, right - margin};
}

void HistoryChart::UpdateDayElements() {
  if (!HasHandle()) return;
  for (std::size_t i = 0; i < tools_; ++i) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = Handle();
    tool.uId = i;
    SendMessageW(tooltip_.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tools_ = 0;
  day_elements_.resize(days_.size());
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const RECT column = ColumnOf(i).column;
    if (!day_elements_[i]) {
      day_elements_[i] = win::WindowHandle(CreateWindowExW(
          WS_EX_TRANSPARENT, DayElementClass().Name(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
          Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_day_id_ + i)),
          GetModuleHandleW(nullptr), nullptr));
    }
    HWND element = day_elements_[i].Get();
    const std::wstring name = HistoryDaySummary(days_[i]);
    SetWindowTextW(element, name.c_str());
    win::SetAccessibleName(element, name, ROLE_SYSTEM_GRAPHIC);
    SetWindowPos(element, nullptr, column.left, column.top, column.right - column.left,
                 column.bottom - column.top, SWP_NOZORDER | SWP_NOACTIVATE);
    std::wstring tip = HistoryDaySummary(days_[i], true);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = i;
    tool.rect = column;
    tool.lpszText = tip.data();
    if (SendMessageW(tooltip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) ++tools_;
  }
}

void HistoryChart::Paint(HDC dc) const {
  RECT client{};
  GetClientRect(Handle(), &client);
  Fill(dc, client, colours_.ground);
  win::SelectGuard select(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colours_.text);
  PaintLegend(dc, client);
  std::uint64_t scale = 1;
  for (const HistoryDay& day : days_) scale = std::max(scale, Height(day.counts));
  for (std::size_t i = 0; i < days_.size(); ++i) PaintBar(dc, i, scale);
  const RECT base{0, PlotBottom(), client.right, PlotBottom() + win::Scaled(1, dpi_)};
  Fill(dc, base, colours_.text);
}

void HistoryChart::PaintLegend(HDC dc, const RECT& area) const {
  const std::array<std::pair<UINT, COLORREF>, 4> parts{{
      {IDS_HISTORY_LEGEND_DONE, colours_.done},
      {IDS_HISTORY_LEGEND_SNOOZED, colours_.snoozed},
      {IDS_HISTORY_LEGEND_RAN_OUT, colours_.ran_out},
      {IDS_HISTORY_LEGEND_HELD_BACK, colours_.held_back},
  }};
  const int padding = win::Scaled(kPadding, dpi_);
  const int height = TextHeight();
  const int square = std::max(height - 2 * win::Scaled(2, dpi_), 1);
  int x = 0;
  const int top = padding;
  for (const auto& [text_id, colour] : parts) {
    const RECT swatch{x, top + (height - square) / 2, x + square, top + (height + square) / 2};
    Fill(dc, swatch, colour);
    if (scheme_ == win::ColourScheme::kHighContrast || colour == colours_.held_back) {
      const win::GdiObject frame(CreateSolidBrush(colours_.text));
      FrameRect(dc, &swatch, static_cast<HBRUSH>(frame.Get()));
    }
    x += square + padding;
    const std::wstring text = win::Text(text_id);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TextOutW(dc, x, top, text.c_str(), static_cast<int>(text.size()));
    x += extent.cx + 3 * padding;
    if (x >= area.right) break;
  }
}

// Each part's top from the sum up to it, so that rounding never gaps or overlaps parts.
void HistoryChart::PaintBar(HDC dc, std::size_t day, std::uint64_t scale) const {
  const DayCounts& counts = days_[day].counts;
  const BarColumn place = ColumnOf(day);
  const int bottom = PlotBottom();
  const auto plot = static_cast<std::uint64_t>(std::max(bottom - PlotTop(), 0));
  const auto top_of = [&](std::uint64_t sum) {
    return bottom - static_cast<int>((sum * plot + scale / 2) / scale);
  };
  const std::array<std::pair<std::uint64_t, COLORREF>, 4> parts{{
      {counts.done, colours_.done},
      {counts.snoozed, colours_.snoozed},
      {counts.ran_out, colours_.ran_out},
      {HeldBackInAll(counts), colours_.held_back},
  }};
  std::uint64_t sum = 0;
  for (std::size_t part = 0; part < parts.size(); ++part) {
    const int lower = top_of(sum);
    sum += parts[part].first;
    const RECT area{place.left, top_of(sum), place.right, lower};
    if (area.top >= area.bottom) continue;
    Fill(dc, area, parts[part].second);
    if (part == 3 && scheme_ == win::ColourScheme::kHighContrast) {
      const win::GdiObject frame(CreateSolidBrush(colours_.text));
      FrameRect(dc, &area, static_cast<HBRUSH>(frame.Get()));
    }
  }
  const std::wstring label = std::to_wstring(days_[day].date.day);
  RECT below{place.column.left, bottom + win::Scaled(1, dpi_), place.column.right,
             place.column.bottom};
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &below,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT HistoryChart::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wparam);
      UpdateDayElements();
      if (lparam) InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
      UpdateDayElements();
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the painting covers it all
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      RECT client{};
      GetClientRect(Handle(), &client);
      const win::MemoryDc memory(CreateCompatibleDC(dc));
      const win::GdiObject bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
      if (memory && bitmap) {
        win::SelectGuard select(memory.Get(), bitmap.Get());
        Paint(memory.Get());
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
      } else {
        Paint(dc);
      }
      EndPaint(Handle(), &paint);
      return 0;
    }
  }
  return Window::HandleMessage(message, wparam, lparam);
}

}  // namespace luvek
