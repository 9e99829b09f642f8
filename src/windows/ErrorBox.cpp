/*
 * Names the program after its running executable and reports an error under that name, first to
 * stderr and then in a modal box.
 */
#include "ErrorBox.h"

#include "config/WindowsText.h"
#include "core/ApplicationRules.h"

#include <windows.h>

#include <cstdio>

namespace windows {

std::string ApplicationTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length;
    // A length equal to the buffer's size means the path was cut off, so the buffer doubles, 260
    // to 520 characters, until it fits.
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    const auto lowerCase = [](std::string_view text) {
        std::wstring wide = trovix::Utf8ToWide(std::string(text));
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        return trovix::WideToUtf8(wide);
    };
    return core::ApplicationTitleFromExecutable(trovix::WideToUtf8(path), lowerCase);
}

void ShowErrorBox(std::string_view message)
{
    const std::string title = ApplicationTitle();
    const std::string text = core::ErrorBoxText(message);
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    // Flushed first, as MessageBoxW returns only once the box is closed.
    std::fflush(stderr);
    MessageBoxW(nullptr, trovix::Utf8ToWide(text).c_str(), trovix::Utf8ToWide(title).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

} // namespace windows
