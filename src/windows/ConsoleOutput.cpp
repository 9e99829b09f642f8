#include "ConsoleOutput.h"

#include "config/WindowsText.h"

namespace windows {

ConsoleBuffer::ConsoleBuffer(DWORD standardHandle)
    : m_handle(GetStdHandle(standardHandle))
{
    DWORD mode = 0;
    m_console = m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr && GetConsoleMode(m_handle, &mode);
}

ConsoleBuffer::~ConsoleBuffer()
{
    sync();
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type byte)
{
    if (traits_type::eq_int_type(byte, traits_type::eof()))
        return traits_type::not_eof(byte);
    m_pending += traits_type::to_char_type(byte);
    if (byte == '\n')
        sync();
    return byte;
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count)
{
    m_pending.append(bytes, static_cast<std::size_t>(count));
    if (m_pending.find('\n') != std::string::npos)
        sync();
    return count;
}

int ConsoleBuffer::sync()
{
    if (m_pending.empty() || m_handle == INVALID_HANDLE_VALUE || m_handle == nullptr) {
        m_pending.clear();
        return 0;
    }
    DWORD written = 0;
    if (m_console) {
        // A console ends lines by itself at "\n".
        const std::wstring wide = trovix::Utf8ToWide(m_pending);
        WriteConsoleW(m_handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        // A script's reader gets Windows' line ends.
        std::string bytes;
        for (const char byte : m_pending)
            bytes += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    m_pending.clear();
    return 0;
}

ConsoleStream::ConsoleStream(DWORD standardHandle)
    : std::ostream(nullptr)
    , m_buffer(standardHandle)
{
    rdbuf(&m_buffer);
}

} // namespace windows
