#pragma once

// Standard output and standard error of the console companion. A console shows UTF-16, which is
// written to it as such, so that a folder of any name reads right whatever the console's code page; a
// file or a pipe (a script reading the lines) gets the UTF-8 bytes as they are.

#include <windows.h>

#include <ostream>
#include <streambuf>
#include <string>

namespace windows {

class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(DWORD standardHandle);
    ~ConsoleBuffer() override;

protected:
    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    HANDLE m_handle;
    bool m_console;
    std::string m_pending; // up to the end of the line: a character's bytes are never split
};

// An output stream over one of the standard handles (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE).
class ConsoleStream : public std::ostream {
public:
    explicit ConsoleStream(DWORD standardHandle);

private:
    ConsoleBuffer m_buffer;
};

} // namespace windows
