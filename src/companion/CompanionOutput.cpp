#include "companion/CompanionOutput.h"

#include <utility>

namespace core {

CompanionOutput::CompanionOutput(WriteWhole out, WriteWhole err, std::string command)
    : m_out(std::move(out))
    , m_err(std::move(err))
    , m_command(std::move(command))
{
}

void CompanionOutput::say(std::string_view line)
{
    std::string bytes(line);
    bytes += m_recordEnd;
    toOut(bytes);
}

void CompanionOutput::sayText(std::string_view text)
{
    toOut(text);
}

void CompanionOutput::complain(std::string_view line)
{
    std::string bytes = m_command;
    bytes += ": ";
    bytes += line;
    bytes += '\n';
    toErr(bytes);
}

void CompanionOutput::complainText(std::string_view text)
{
    toErr(text);
}

void CompanionOutput::toOut(std::string_view bytes)
{
    // Once standard output has failed, its reader has gone or its disk is full: it is said once, and
    // the folders are still written, each failure still said on standard error.
    if (m_outFailed)
        return;
    const std::string reason = m_out(bytes);
    if (reason.empty())
        return;
    m_failed = m_outFailed = true;
    complain("Cannot write to standard output (" + reason + ")");
}

void CompanionOutput::toErr(std::string_view bytes)
{
    if (m_errFailed)
        return;
    if (!m_err(bytes).empty())
        m_failed = m_errFailed = true;
}

} // namespace core
