#pragma once

// The companion's standard output and standard error, a whole line at a time: each line is composed
// first and handed to the system in one write, so that the lines of runs sharing one log stay whole;
// and a write that fails (a full disk, a reader gone, an I/O error) is remembered, so that the exit
// status tells it.

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Writes all of `bytes` to one stream, as one write of the system's where it takes them at once.
// Returns empty, or the system's words for why they could not all be written.
using WriteWhole = std::function<std::string(std::string_view bytes)>;

class CompanionOutput {
public:
    // `command` is the name the program was started by, which begins each line on standard error.
    CompanionOutput(WriteWhole out, WriteWhole err, std::string command);

    // One line (or record) on standard output; its end is added: a newline, or what endRecordsWith set.
    void say(std::string_view line);
    // Ends each record of standard output with `end` from now on (NUL, for scripts that split on it).
    void endRecordsWith(char end) { m_recordEnd = end; }
    // A text of whole lines on standard output, at once (the help).
    void sayText(std::string_view text);
    // "<command>: <line>" on standard error.
    void complain(std::string_view line);
    // A text of whole lines on standard error, at once, as it is (the usage after a mistake).
    void complainText(std::string_view text);

    // Whether some output could not be written: the program then ends with a failure.
    bool failed() const { return m_failed; }
    const std::string& command() const { return m_command; }

private:
    void toOut(std::string_view bytes);
    void toErr(std::string_view bytes);

    WriteWhole m_out;
    WriteWhole m_err;
    std::string m_command;
    char m_recordEnd = '\n';
    bool m_failed = false;
    bool m_outFailed = false;
    bool m_errFailed = false;
};

} // namespace core
