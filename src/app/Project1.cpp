// The program's entry: answer --help, --version, --write or --show without a display, or start Qt,
// enter the folder given, build the main window, run until it closes.

#include "CommandLine.h"
#include "ProcessSetUp.h"
#include "Unit1.h"

#include "core/WorkingFolder.h"
#include "qt/Application.h"
#include "qt/ErrorBox.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    process::SurviveTheLauncher();
    if (const auto exitCode = commandline::Answer(argc, argv))
        return *exitCode;

    // Qt takes its own options (-platform, say) out of the arguments before "--"; what it leaves, and
    // everything from "--" on, untouched even where it looks like one of Qt's options, may name a folder.
    const int optionsEnd = static_cast<int>(std::find_if(argv + 1, argv + argc, [](const char* argument) {
                                                return core::EndsTheOptions(argument);
                                            }) - argv);
    const std::vector<std::string> afterOptions(argv + optionsEnd, argv + argc);
    process::TakeUtf8ForThePlainLocale();
    int qtArgc = optionsEnd;
    qt::Application application(qtArgc, argv);
    std::vector<std::string> arguments(argv + 1, argv + qtArgc);
    arguments.insert(arguments.end(), afterOptions.begin(), afterOptions.end());
    if (const std::string error = core::EnterFolderFromArguments(arguments); !error.empty()) {
        qt::ShowErrorBox(error);
        return 1;
    }
    // Ties the window to the desktop entry, for taskbars and software centres: Wayland's app id is the
    // desktop file's name, X11's WM_CLASS the application's name. The error box keeps the executable's.
    QCoreApplication::setApplicationName(QStringLiteral("trovix-setup"));
    QGuiApplication::setDesktopFileName(QStringLiteral("trovix-setup"));
    // Handlers guard themselves; this catches only what escapes building the window.
    try {
        application.createForm(Form1);
        QApplication::setWindowIcon(Form1->windowIcon()); // the application's icon is the window's
        application.run();
    } catch (const std::exception& error) {
        qt::ShowErrorBox(error.what());
    } catch (...) {
        qt::ShowErrorBox({});
    }
    return 0;
}
