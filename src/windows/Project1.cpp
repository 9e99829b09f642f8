// The program's entry on Windows: enter the folder given (a folder dropped on the program arrives so),
// build the main window, run the message loop until it closes.

#include "ErrorBox.h"
#include "MissingDisk.h"
#include "Unit1.h"

#include "config/WindowsText.h"
#include "core/WorkingFolder.h"

#include <windows.h>
#include <imm.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

// The arguments after the program's name, in UTF-8: as the C runtime split the command line, which
// spares loading shell32 (and its start-up time) for CommandLineToArgvW.
std::vector<std::string> Arguments()
{
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc && __wargv; ++i)
        arguments.push_back(trovix::WideToUtf8(__wargv[i]));
    return arguments;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    windows::NeverAskForAMissingDisk();
    if (const std::string error = core::EnterFolderFromArguments(Arguments()); !error.empty()) {
        windows::ShowErrorBox(error);
        return 1;
    }
    // The window takes no text (the clock box is the program's to fill), so its thread has no input
    // method: a key pressed for a button is never taken into a composition, and Wine spares loading COM
    // for one at the first focus (8 to 20 ms of its start).
    ImmDisableIME(0);
    // Handlers guard themselves; this catches only what escapes building the window (none can be made
    // without a display): the user's command was not done, which the status says.
    try {
        TForm1 form;
        Form1 = &form;
        form.show();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (form.ignoresKey(message))
                continue;
            // The dialog manager gives the window its keyboard: Tab, arrows, Enter on a button.
            if (!IsWindow(form.handle()) || !IsDialogMessageW(form.handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Form1 = nullptr;
    } catch (const std::exception& error) {
        windows::ShowErrorBox(error.what());
        return 1;
    } catch (...) {
        windows::ShowErrorBox({});
        return 1;
    }
    return 0;
}
