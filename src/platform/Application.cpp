#include "platform/Application.h"

#include "platform/ApplicationTitle.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// While Qt starts, its messages are held back: when it cannot reach a window system it warns several
// times and then aborts. The first warning says why; that is the one line the user gets.
QString g_executable;
QString g_firstStartUpWarning;

void StartUpMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_firstStartUpWarning.isEmpty() && type != QtDebugMsg && type != QtInfoMsg)
            g_firstStartUpWarning = message;
        return;
    }
    const QString reason = g_firstStartUpWarning.isEmpty() ? message.section(u'\n', 0, 0) : g_firstStartUpWarning;
    std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(ApplicationTitleFromExecutable(g_executable)),
                 qPrintable(reason.trimmed()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void FocusFirstControl(QWidget& form)
{
    // The focus chain is a ring, so coming back to the form means that no control could take the
    // focus.
    for (QWidget* widget = form.nextInFocusChain(); widget != &form; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(&form)) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

Application::Application(int& argc, char** argv)
{
    g_executable = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessageHandler);
    m_qtApplication = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // Warnings that did not stop Qt from starting are its own business again.
    if (!g_firstStartUpWarning.isEmpty())
        qWarning().noquote() << g_firstStartUpWarning;
}

Application::~Application() = default;

void Application::adopt(std::unique_ptr<QWidget> form)
{
    m_forms.push_back(std::move(form));
}

void Application::run()
{
    // With no window to close, the event loop would have nothing to end it.
    if (m_forms.empty())
        return;
    QWidget& mainForm = *m_forms.front();
    mainForm.show();
    FocusFirstControl(mainForm);
    QApplication::exec();
}

} // namespace platform
