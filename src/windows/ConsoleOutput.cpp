/*
 * Makes the function that writes text to a standard handle, choosing once, when it is made,
 * between a console, a file or pipe, and no handle at all. Each path turns the text into its own
 * units and hands them to WriteAll, which repeats the system call until everything is taken. An
 * empty string returned means success; otherwise it is the reason for the failure.
 */
#include "ConsoleOutput.h"

#include "config/WindowsText.h"

#include <string>

namespace windows {
namespace {

// What a file or a pipe is given for `text`: each "\n" as "\r\n".
std::string WithWindowsLineEnds(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char byte : text) {
        // "a\n" becomes "a\r\n"; a "\r" already there would be doubled, so callers end lines with
        // "\n" alone.
        if (byte == '\n')
            bytes += '\r';
        bytes += byte;
    }
    return bytes;
}

template <typename Write>
std::string WriteAll(std::size_t size, Write write)
{
    std::size_t done = 0;
    while (done < size) {
        DWORD written = 0;
        if (!write(done, &written))
            return trovix::SystemErrorReason(GetLastError());
        // A call that succeeds but takes nothing would otherwise keep this loop running for ever.
        if (written == 0)
            return trovix::SystemErrorReason(ERROR_WRITE_FAULT);
        done += written;
    }
    return {};
}

} // namespace

core::WriteWhole StandardHandleWriter(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    DWORD mode = 0;
    const bool present = handle != INVALID_HANDLE_VALUE && handle != nullptr;
    // GetConsoleMode fails for a file or a pipe, which is how the two are told from a console.
    const bool console = present && GetConsoleMode(handle, &mode);
    return [handle, present, console](std::string_view text) -> std::string {
        if (!present || text.empty())
            return {};
        if (console) {
            // A console ends lines by itself at "\n".
            const std::wstring wide = trovix::Utf8ToWide(std::string(text));
            // Here `done` counts UTF-16 units, in the file branch below bytes.
            return WriteAll(wide.size(), [&](std::size_t done, DWORD* written) {
                return WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done), written, nullptr) != 0;
            });
        }
        const std::string bytes = WithWindowsLineEnds(text);
        return WriteAll(bytes.size(), [&](std::size_t done, DWORD* written) {
            return WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), written, nullptr) != 0;
        });
    };
}

} // namespace windows
