// list_controls TITLE: prints each control of the window titled TITLE, one a line, as the tests of the
// Windows program read them: its dialog item identifier, its window class and its text, apart by tabs,
// in UTF-8. Exits 0, or 1 when there is no such window.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM)
{
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    std::printf("%d\t%s\t%s\n", GetDlgCtrlID(control), Utf8(className).c_str(), Utf8(text).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 2) {
        std::fputs("usage: list_controls TITLE\n", stderr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("list_controls: no such window\n", stderr);
        return 1;
    }
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}
