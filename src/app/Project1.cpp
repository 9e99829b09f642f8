// The program's entry: answer --help or --version, or start Qt, build the main window, run until it
// closes.

#include "CommandLine.h"
#include "Unit1.h"

#include "platform/Application.h"
#include "platform/ErrorBox.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (const auto exitCode = commandline::Answer(argc, argv, std::cout))
        return *exitCode;

    platform::Application application(argc, argv);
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
        platform::ShowErrorBox(error.what());
    } catch (...) {
        platform::ShowErrorBox({});
    }
    return 0;
}
