#pragma once

#include <windows.h>

#include <vector>

#include "settings/history.h"
#include "win/colour_scheme.h"
#include "win/handles.h"
#include "win/window.h"

namespace luvek {

// The chart's window class.
inline constexpr wchar_t kHistoryChartClass[] = L"LuvekHistoryChart";

// The chart's colours in a scheme: each part of a bar, the ground and the text.
struct ChartColours {
  COLORREF ground, text, done, snoozed, ran_out, held_back;
};
ChartColours ChartColoursFor(win::ColourScheme scheme);

// Where a day's bar lies in the chart's client area: its column (the tooltip's and the
// screen reader's element's rectangle) and the bar's left and right within it.
struct BarColumn {
  RECT column;
  int left, right;
};

// A bar chart of days, a stacked bar each: done, snoozed and ran out from the bottom,
// and what was held back as a lighter part above them. All bars share one scale, the
// tallest filling the plot. Each bar has a tooltip with the day's numbers, and a child
// window over it, named so, for screen readers (the chart alone is one picture to them).
// Painted in one go from a memory bitmap, so that a change never flickers.
class HistoryChart : public win::Window {
 public:
  // Makes the chart as child `id` of `parent`; the days' elements take ids from
  // `first_day_id` on.
  void Create(HWND parent, int id, int first_day_id);
  void SetDays(std::vector<HistoryDay> days);
  const std::vector<HistoryDay>& Days() const { return days_; }
  void SetColourScheme(win::ColourScheme scheme);
  const ChartColours& Colours() const { return colours_; }
  // Sizes within the chart (margins, the legend's squares) follow `dpi`.
  void SetDpi(UINT dpi);
  BarColumn ColumnOf(std::size_t day) const;
  HWND Tooltip() const { return tooltip_.Get(); }
  // The plot's top and bottom: a bar as tall as the tallest spans them.
  int PlotTop() const;
  int PlotBottom() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void Paint(HDC dc) const;
  void PaintLegend(HDC dc, const RECT& area) const;
  void PaintBar(HDC dc, std::size_t day, std::uint64_t scale) const;
  int TextHeight() const;
  // The tooltips and the days' elements follow the days and the columns.
  void UpdateDayElements();

  int first_day_id_ = 0;
  std::vector<HistoryDay> days_;
  std::vector<win::WindowHandle> day_elements_;
  win::WindowHandle tooltip_;
  std::size_t tools_ = 0;
  win::ColourScheme scheme_ = win::ColourScheme::kLight;
  ChartColours colours_ = ChartColoursFor(win::ColourScheme::kLight);
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
};

}  // namespace luvek
