#include "core/ApplicationRules.h"

namespace core {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xf0)
        return 4;
    if (lead >= 0xe0)
        return 3;
    if (lead >= 0xc0)
        return 2;
    return 1;
}

} // namespace

std::string ApplicationTitleFromExecutable(std::string_view executablePath, const LowerCase& lowerCase)
{
    const std::size_t folderEnd = executablePath.find_last_of("/\\");
    std::string_view name = folderEnd == std::string_view::npos ? executablePath : executablePath.substr(folderEnd + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};
    const std::size_t first = std::min(SequenceLength(static_cast<unsigned char>(name.front())), name.size());
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void RunGuarded(const std::function<void()>& handler, const ShowError& showError) noexcept
{
    // Showing the error must not throw either: nothing may unwind into the front-end's event loop.
    try {
        try {
            handler();
        } catch (const Abort&) {
        } catch (const std::exception& error) {
            showError(error.what());
        } catch (...) {
            showError({});
        }
    } catch (...) {
    }
}

} // namespace core
