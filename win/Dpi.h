// The window's resolution: the design's pixels are at 96 dpi, and the window
// scales them to the dpi of the screen it is on (per-monitor aware, through
// its manifest). The calls of newer Windows are looked up at run time; where
// one is missing the whole screen's dpi stands in.
#pragma once

#include <windows.h>

namespace Window {

inline constexpr UINT DesignDpi = 96;

// The dpi of the screen a window stands on, and of the whole screen (the
// main monitor's).
UINT WindowDpi(HWND window);
UINT SystemDpi();
int Scaled(int pixels, UINT dpi);
int SystemMetric(int index, UINT dpi);
// The outer size of a window whose client area is `client`.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

} // namespace Window
