/*
 * Turns a client size in logical pixels into a physical outer window size for one DPI and centres
 * it in a work area: scale first, then add the frame, then centre.
 */
#include "host/win32/window_geometry.h"

namespace gearloom {

int scaleForDpi(int logicalPixels, UINT dpi) {
  // MulDiv rounds the result; for example, 800 logical pixels at 144 dpi give 800 × 144 / 96 =
  // 1200.
  return MulDiv(logicalPixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

SIZE outerSizeForClient(int width, int height, UINT dpi) {
  RECT frame{0, 0, scaleForDpi(width, dpi), scaleForDpi(height, dpi)};
  AdjustWindowRectExForDpi(&frame, kMainWindowStyle, FALSE, kMainWindowExStyle, dpi);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

RECT centredOuterRect(int width, int height, UINT dpi, const RECT& workArea) {
  const SIZE outer = outerSizeForClient(width, height, dpi);
  const LONG left = workArea.left + (workArea.right - workArea.left - outer.cx) / 2;
  const LONG top = workArea.top + (workArea.bottom - workArea.top - outer.cy) / 2;
  return RECT{left, top, left + outer.cx, top + outer.cy};
}

}  // namespace gearloom
