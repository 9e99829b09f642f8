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

    // Qt takes its own options (-platform, say) out of the arguments before "--"; the folder is read from
    // what the core's list of them leaves, the rule the command that hands these command lines on keeps,
    // and everything from "--" on is left untouched even where it looks like one of Qt's options.
    const std::vector<std::string> arguments = core::WithoutQtOptions(std::vector<std::string>(argv + 1, argv + argc));
    int qtArgc = static_cast<int>(std::find_if(argv + 1, argv + argc, [](const char* argument) {
                                      return core::EndsTheOptions(argument);
                                  }) - argv);
    process::TakeUtf8ForThePlainLocale();
    qt::Application application(qtArgc, argv);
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
