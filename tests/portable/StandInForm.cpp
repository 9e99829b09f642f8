#include "StandInForm.h"

using namespace trovix;

namespace portabletest {
namespace {

std::string CaptionOf(const Choice& choice)
{
    if (const auto* motion = std::get_if<MotionChoice>(&choice))
        return *motion == MotionChoice::Enable ? "Enable" : "Disable";
    if (const auto* frameSize = std::get_if<FrameSizeChoice>(&choice))
        return *frameSize == FrameSizeChoice::P2160 ? "2160P" : *frameSize == FrameSizeChoice::P1440 ? "1440P" : "1080P";
    // With the other two kinds ruled out, std::get cannot meet a wrong alternative here.
    return std::get<FrequencyChoice>(choice) == FrequencyChoice::Hz50 ? "50Hz" : "60Hz";
}

} // namespace

std::string StandInWindow::checked() const
{
    return CaptionOf(m_checked.at(0)) + " " + CaptionOf(m_checked.at(1)) + " " + CaptionOf(m_checked.at(2));
}

std::string Form::run(void (core::TForm1Handlers::*handler)())
{
    try {
        (handlers.*handler)();
        return "";
    } catch (const std::exception& error) {
        // Only the message survives, so an error with an empty one would read as success.
        return error.what();
    }
}

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += (text.empty() ? "" : "\r\n") + std::string(line);
    return text;
}

} // namespace portabletest
