/*
 * Finds the dpi of a window or of the system, and turns design pixels, system metrics and client
 * sizes into sizes at a given dpi. The newer calls are looked up by name in user32 through one
 * helper, and each pointer is kept in a static of the function that uses it, so the lookup runs
 * once. Where a call is missing or fails, an older one answers.
 */
#include "Dpi.h"

namespace Window {

namespace {

template <typename Function> Function User32(const char* name) {
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // The documented way to reach a call a Windows version may not have.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    return user32 != nullptr ? reinterpret_cast<Function>(GetProcAddress(user32, name)) : nullptr;
#pragma GCC diagnostic pop
}

UINT ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : DesignDpi;
}

} // namespace

UINT SystemDpi() {
    using GetDpiForSystemCall = UINT(WINAPI*)();
    static const auto getDpiForSystem = User32<GetDpiForSystemCall>("GetDpiForSystem");
    const UINT dpi = getDpiForSystem != nullptr ? getDpiForSystem() : 0;
    // Zero stands for both a missing call and a failed one.
    return dpi != 0 ? dpi : ScreenDpi();
}

UINT WindowDpi(HWND window) {
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32<GetDpiForWindowCall>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr && window != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : ScreenDpi();
}

int Scaled(int pixels, UINT dpi) {
    // MulDiv rounds to the nearest: 10 pixels at 120 dpi are 12.5, so 13.
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(DesignDpi));
}

int SystemMetric(int index, UINT dpi) {
    using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
    static const auto forDpi = User32<GetSystemMetricsForDpiCall>("GetSystemMetricsForDpi");
    // The older call takes no dpi, so `dpi` goes unused there.
    return forDpi != nullptr ? forDpi(index, dpi) : GetSystemMetrics(index);
}

SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32<AdjustForDpiCall>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, client.cx, client.cy};
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    // The frame pushes left and top below zero, hence the differences.
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace Window
