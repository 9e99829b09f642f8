// send_to_window TITLE MESSAGE...: sends the window titled TITLE what Windows would and Wine never
// does, for the tests of the Windows program:
//   dpi DPI LEFT TOP RIGHT BOTTOM  WM_DPICHANGED: a new density and the frame Windows suggests for it,
//                                  through the program's own messages for it (the frame's address would
//                                  mean nothing in another process)
// Exits 0 once each message was handled, 1 when there is no such window or a message failed.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3) {
        std::fputs("usage: send_to_window TITLE dpi DPI LEFT TOP RIGHT BOTTOM\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("send_to_window: no such window\n", stderr);
        return 1;
    }
    const std::wstring message = argv[2];
    if (message == L"dpi" && argc >= 8) {
        // The frame first, an edge in each half of the two parameters, then the density: the program
        // holds the frame and passes its address on, as Windows does.
        const auto edge = [&](int index) { return static_cast<WORD>(std::wcstol(argv[4 + index], nullptr, 10)); };
        const WORD dpi = static_cast<WORD>(std::wcstol(argv[3], nullptr, 10));
        DWORD_PTR result = 0;
        const bool sent =
            SendMessageTimeoutW(window, RegisterWindowMessageW(L"Trovix.SimulateSuggestedFrame"), MAKEWPARAM(edge(0), edge(1)),
                                MAKELPARAM(edge(2), edge(3)), SMTO_BLOCK, 5000, &result)
            && SendMessageTimeoutW(window, RegisterWindowMessageW(L"Trovix.SimulateDpiChange"), MAKEWPARAM(dpi, dpi), 0,
                                   SMTO_BLOCK, 5000, &result);
        return sent ? 0 : 1;
    }
    std::fputs("send_to_window: unknown message\n", stderr);
    return 2;
}
