#pragma once

// The application object: owns Qt's application and the forms, shows the main form and runs the event
// loop until it closes.

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <memory>
#include <vector>

namespace qt {

// What every window of the program is drawn with: the original's default font, the classic style, and
// windows that screen readers know as windows. Done once, before any form exists, so that no control is
// first laid out in another font or style.
void SetUpApplicationLook();

// Qt's own texts (the OK of an error box, the clock box's context menu) in the language of `locale` where
// the system has Qt's translations; the program's own captions stay as designed. False when there are
// none for that language.
bool InstallQtTranslations(const QLocale& locale);

// Puts the keyboard focus on the first control in the form's tab order that can take it.
void FocusFirstControl(QWidget& form);

class Application {
public:
    // Starts Qt. When no window system can be reached, prints one line on stderr and ends the process
    // with exit code 1 instead of letting Qt abort.
    Application(int& argc, char** argv);
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds a form, stores it in `form` and keeps it until the application ends. The first form
    // created is the main form.
    template <typename Form>
    void createForm(Form*& form)
    {
        auto created = std::make_unique<Form>();
        form = created.get();
        adopt(std::move(created));
    }

    // Shows the main form with the focus on its first control in tab order, and runs the event loop
    // until the main form is closed.
    void run();

private:
    void adopt(std::unique_ptr<QWidget> form);

    std::unique_ptr<QApplication> m_qtApplication;
    std::vector<std::unique_ptr<QWidget>> m_forms; // destroyed before Qt's application
};

} // namespace qt
