/*
 * Brings Qt up, gives it the program's look and language, and runs the main form. The constructor
 * carries the order: the font thread and the message handler are in place before QApplication is
 * built, and style, translations and key handling follow once it exists. The handler is a plain
 * function, so it shares the executable's name, the earlier handler and the first platform warning
 * with the constructor through file-level variables.
 */
#include "qt/Application.h"

#include "qt/ApplicationTitle.h"
#include "qt/ClassicLook.h"
#include "qt/FontConfigWarmUp.h"
#include "qt/KeysFromEachWindow.h"
#include "qt/WindowAccessibility.h"
#include "qt/WindowsFont.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace qt {
namespace {

// While Qt starts, its messages are held back: when it cannot reach a window system it warns several
// times and then aborts. The first warning of its platform code says why; that is the one line the
// user gets.
QString g_executable;
QtMessageHandler g_previousHandler = nullptr;
QString g_platformWarning;

// Platform messages are those whose category starts with "qt.qpa"; other non-fatal ones go
// straight on to the earlier handler. On a fatal message the reason is the stored warning or,
// failing that, the first line of the message itself.
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        const bool fromPlatform = context.category && QByteArray(context.category).startsWith("qt.qpa");
        if (fromPlatform) {
            if (g_platformWarning.isEmpty() && type != QtDebugMsg)
                g_platformWarning = message;
        } else if (g_previousHandler) {
            g_previousHandler(type, context, message);
        }
        return;
    }
    const QString reason = g_platformWarning.isEmpty() ? message.section(u'\n', 0, 0) : g_platformWarning;
    std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(QFileInfo(g_executable).fileName()),
                 qPrintable(reason.trimmed()));
    std::fflush(stderr);
    // Returning would let Qt abort. _Exit skips destructors and exit handlers and may not flush
    // streams, hence the fflush above.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

void SetUpApplicationLook()
{
    QApplication::setFont(DefaultControlFont());
    QApplication::setStyle(new ClassicStyle);
    ReportWindowsAsWindows();
}

bool InstallQtTranslations(const QLocale& locale)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installing does not hand over ownership; the application object given as parent deletes the
    // translator.
    QCoreApplication::installTranslator(translator);
    return true;
}

void FocusFirstControl(QWidget& form)
{
    // The focus chain is a ring, so coming back to the form means that no control qualified and
    // the focus stays where it was.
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
    FontConfigWarmUp fonts;
    g_previousHandler = qInstallMessageHandler(StartUpMessageHandler);
    m_qtApplication = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    fonts.wait();
    // A platform warning that did not stop Qt from starting is passed on after all.
    if (!g_platformWarning.isEmpty())
        qWarning().noquote() << g_platformWarning;
    SetUpApplicationLook();
    InstallQtTranslations(QLocale());
    ActOnKeysPressedInEachWindow(*m_qtApplication);
}

Application::~Application() = default;

void Application::adopt(std::unique_ptr<QWidget> form)
{
    m_forms.push_back(std::move(form));
}

void Application::run()
{
    if (m_forms.empty())
        return;
    QWidget& mainForm = *m_forms.front();
    mainForm.show();
    FocusFirstControl(mainForm);
    QApplication::exec();
}

} // namespace qt
