// The floor of a Win32 window that shows any text: a window of the program's size with one label, in
// the program's font. Project1.exe's start-up under Wine is measured against it (scripts/bench).

#include <windows.h>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"LabelWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"LabelWindow", L"Label window", WS_OVERLAPPEDWINDOW, 181, 142, 929, 606, nullptr,
                                  nullptr, instance, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"Configuration Utility for Trovix", WS_CHILD | WS_VISIBLE, 152, 40,
                                 500, 37, window, nullptr, instance, nullptr);
    HFONT font = CreateFontW(-32, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
