// The program's entry on Windows: build the main window, run the message loop until it closes.

#include "ErrorBox.h"
#include "Unit1.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Handlers guard themselves; this catches only what escapes building the window.
    try {
        TForm1 form;
        Form1 = &form;
        form.show();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // The dialog manager gives the window its keyboard: Tab, arrows, Enter on a button.
            if (!IsWindow(form.handle()) || !IsDialogMessageW(form.handle(), &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Form1 = nullptr;
    } catch (const std::exception& error) {
        windows::ShowErrorBox(error.what());
    } catch (...) {
        windows::ShowErrorBox({});
    }
    return 0;
}
