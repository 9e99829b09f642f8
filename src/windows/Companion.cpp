// trovix-setup.exe: the console companion beside Project1.exe, on the same core. A window program has
// no console to print to, so writing and showing cards from a command line (many cards, a script, a
// .bat run when a card is put in) is a program of its own.

#include "ConsoleOutput.h"
#include "MissingDisk.h"

#include "companion/Companion.h"
#include "config/WindowsText.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The name the messages go by: the program's file name without its folder and ".exe".
std::string CommandName(const wchar_t* argv0)
{
    std::wstring name = argv0 ? argv0 : L"trovix-setup";
    name = name.substr(name.find_last_of(L"\\/") == std::wstring::npos ? 0 : name.find_last_of(L"\\/") + 1);
    if (name.size() > 4 && CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".exe", 4, TRUE) == CSTR_EQUAL)
        name.resize(name.size() - 4);
    return trovix::WideToUtf8(name);
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    windows::NeverAskForAMissingDisk();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(trovix::WideToUtf8(argv[i]));
    core::CompanionOutput output(windows::StandardHandleWriter(STD_OUTPUT_HANDLE), windows::StandardHandleWriter(STD_ERROR_HANDLE),
                                 CommandName(argc > 0 ? argv[0] : nullptr));
    return core::AnswerCommandLine(arguments, false, output).value_or(core::kCommandLineWrong);
}
