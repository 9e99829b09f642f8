// wait_for_desktop: returns once a program of this Wine session can make a window, that is once Wine's
// desktop is up. The first window of a session starts the desktop and waits some seconds for it; on a
// machine busy enough that it takes longer, that window is never made. The tests' Wine session waits
// here instead, as long as it takes (within a bound), before it starts the program under test.
// Exits 0 once a window was made, 1 when none could be within five minutes.

#include <windows.h>

int wmain()
{
    for (int attempt = 0; attempt < 3000; ++attempt) {
        if (HWND window = CreateWindowExW(0, L"STATIC", L"wait_for_desktop", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr)) {
            DestroyWindow(window);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}
