#include "win/screen.h"

namespace luvek::win {

RECT WorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return area;
}

int WorkAreaWidth() {
  const RECT area = WorkArea();
  return area.right - area.left;
}

int WorkAreaHeight() {
  const RECT area = WorkArea();
  return area.bottom - area.top;
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

}  // namespace luvek::win
