#pragma once

#include <windows.h>

namespace gearloom {

// Window sizes are given for the inner (client) area in logical pixels; Windows wants the outer
// size in physical pixels of the monitor the window is on.
inline constexpr DWORD kMainWindowStyle = WS_OVERLAPPEDWINDOW;
inline constexpr DWORD kMainWindowExStyle = 0;

int scaleForDpi(int logicalPixels, UINT dpi);

// The outer size of a window whose client area is `width` × `height` logical pixels.
SIZE outerSizeForClient(int width, int height, UINT dpi);

// The outer rectangle of such a window centred on `workArea`.
RECT centredOuterRect(int width, int height, UINT dpi, const RECT& workArea);

}  // namespace gearloom
