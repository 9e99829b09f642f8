/*
 * Turns what a handler did into text a test can compare: the checked captions in group order, the
 * message of what it threw, and expected lines joined with CR LF.
 */
#include "StandInForm.h"

using namespace trovix;

namespace portabletest {

std::string StandInWindow::checked() const
{
    return std::string(ChoiceCaption(m_checked.at(0))) + " " + std::string(ChoiceCaption(m_checked.at(1))) + " "
           + std::string(ChoiceCaption(m_checked.at(2)));
}

std::string Form::run(void (core::TForm1Handlers::*handler)())
{
    try {
        (handlers.*handler)();
        // Empty stands for a handler that threw nothing.
        return "";
    } catch (const std::exception& error) {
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
