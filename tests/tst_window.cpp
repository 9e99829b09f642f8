// The main window as the user sees it: its controls, its look, and the keyboard.

#include "Contrast.h"
#include "MessageBoxWatcher.h"
#include "Unit1.h"
#include "Waiting.h"
#include "WorkingFolder.h"
#include "core/DesignedWindow.h"
#include "qt/Application.h"
#include "qt/KeysFromEachWindow.h"

#include <QtTest>

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Searches the whole tree below the form, since findChild is recursive by default, and gives null
// when no child has both this object name and type T. With the default T any widget matches;
// naming a narrower type makes the lookup fail for a control of another class. The form keeps
// ownership of the result.
template <typename T = QWidget>
T* Control(const QWidget& form, const char* name)
{
    return form.findChild<T*>(QLatin1String(name));
}

// Each Tab goes to whichever widget has the focus at that moment, because the press before it
// moved the focus on. A name is recorded after the press, so the starting control is not in the
// list: from Button1 the first entry is the stop after it, and Button1 appears only when the round
// is complete.
QStringList FocusPath(QWidget& form, int tabs)
{
    QStringList path;
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<none>"));
    }
    Q_UNUSED(form);
    return path;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void everyDescribedControlIsMade();
    void clockTicksAtTheStartOfEachSecond();
    void labelShowsOneAmpersand();
    void groupBoxesShowAPlainEtchedFrame();
    void pictureIsDrawnUnscaledFromTheTopLeft();
    void screenReadersHearTheLabels();
    void accessibleTree();
    void readableWhateverTheApplicationPalette_data();
    void readableWhateverTheApplicationPalette();
    void commandsTellWhereTheFilesGo_data();
    void commandsTellWhereTheFilesGo();
    void scrollsWhenSmallerThanItsControls();
    void everyControlInsideTheClientArea();
    void artworkMatchesTheScreenDensity();

    void tabVisitsButtonsClockAndCheckedRadios_data();
    void tabVisitsButtonsClockAndCheckedRadios();
    void arrowKeysMoveTheChoiceInsideAGroup_data();
    void arrowKeysMoveTheChoiceInsideAGroup();
    void returnClicksTheFocusedButton_data();
    void returnClicksTheFocusedButton();
    void keysThatClickNothing_data();
    void keysThatClickNothing();
    void firstControlHasTheFocusAtStart();
    void aKeyHeldInTheWindowRepeats();
    void aKeyHeldSinceBeforeTheWindowPressesNothing();

private:
    // Kept out of the slots section, since Qt Test would run a private slot as a test of its own.
    void showForm();

    // Declared before m_form, so that even without cleanup() the form would be destroyed first,
    // while its folder still exists.
    std::unique_ptr<testsupport::WorkingFolder> m_folder;
    std::unique_ptr<TForm1> m_form;
};

void TestWindow::initTestCase()
{
    qt::SetUpApplicationLook();
    // As the program has it: keys act only in the window that took their press.
    qt::ActOnKeysPressedInEachWindow(*qApp);
}

void TestWindow::init()
{
    m_folder = std::make_unique<testsupport::WorkingFolder>();
    QVERIFY(m_folder->isValid());
    // What stops the window being made is told, not merely caught.
    try {
        m_form = std::make_unique<TForm1>();
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
}

// The reverse of init(): the form goes while its folder is still there. Resetting a null pointer
// does nothing, so this also works after an init() that stopped halfway.
void TestWindow::cleanup()
{
    m_form.reset();
    m_folder.reset();
}

void TestWindow::showForm()
{
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    qt::FocusFirstControl(*m_form);
}

void TestWindow::window()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("VKX-305Q Trovix Setup Ver1.0"));
    QCOMPARE(m_form->palette().color(QPalette::Window), QColor(166, 202, 240));
    QCOMPARE(m_form->font().pixelSize(), 11);
    // The designed font where it is installed, else its stand-in; never a silent fallback.
    const QString family = m_form->font().family();
    QCOMPARE(QFontInfo(m_form->font()).family(), family);
    if (QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
        QCOMPARE(family, QStringLiteral("MS Sans Serif"));
    else if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        QCOMPARE(family, QStringLiteral("Liberation Sans"));
    QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(32, 32)));

    showForm();
    // No window manager offscreen: the outer frame is the client area.
    QCOMPARE(m_form->frameGeometry(), QRect(181, 142, 929, 606));

    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
}

void TestWindow::clockTicksAtTheStartOfEachSecond()
{
    // The moment a tick is due is now and the time remaining, whenever it is looked at: a second's start,
    // within the millisecond the wait is rounded to, the one the remaining time is cut to, and what a
    // machine busy with other work may put between the tick's reading of the clock and its timer's
    // start. (A tick aimed a second after the last would miss by anything up to half a second.)
    const auto missesASecondBy = [](const QTimer& timer) {
        const qint64 due = QDateTime::currentMSecsSinceEpoch() + timer.remainingTime();
        return (due % 1000 + 500) % 1000 - 500;
    };
    auto* timer = m_form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    constexpr qint64 kMostMissedMs = 10;
    QVERIFY2(qAbs(missesASecondBy(*timer)) <= kMostMissedMs, qPrintable(QString::number(missesASecondBy(*timer))));
    // One tick at a time, precise: a coarse timer may come a twentieth of its wait early or late.
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(timer->remainingTime() <= 1000);

    // Each tick shows the second it falls in, and asks for the next one as the first was asked for:
    // seen as the tick changes the box, with the clock read then.
    auto* edit = Control<QLineEdit>(*m_form, "Edit1");
    QCOMPARE(edit->text(), QStringLiteral("   "));
    struct Tick {
        qint64 at;
        QString shown;
        qint64 missesBy; // the next tick's
    };
    QList<Tick> ticks;
    connect(edit, &QLineEdit::textChanged, this, [&](const QString& text) {
        ticks.append({QDateTime::currentMSecsSinceEpoch(), text, missesASecondBy(*timer)});
    });
    WAIT_VERIFY(ticks.size() >= 2, 4000);
    for (const Tick& tick : ticks) {
        QCOMPARE(tick.shown, QStringLiteral("       ")
                                 + QDateTime::fromMSecsSinceEpoch(tick.at).toString(QStringLiteral("yyyy-MM-dd@HH:mm:ss")));
        QVERIFY2(qAbs(tick.missesBy) <= kMostMissedMs, qPrintable(QStringLiteral("the next tick misses a second's start by %1 ms").arg(tick.missesBy)));
    }
}

// The row name is also the object name of the control: controls() reads it back with
// currentDataTag(), so no separate column is needed. A renamed control therefore needs its row
// renamed too.
void TestWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontHeight");

    // Keeps the values in the order of the columns above. The geometry is relative to the parent,
    // not to the form: RadioButton19 at 56, 19 in GroupBox7 at 472, 328 lies at 528, 347 in the
    // client area.
    const auto row = [](const char* name, const char* kind, const char* parent, QRect geometry, const char* text,
                        int fontHeight) {
        QTest::newRow(name) << kind << parent << geometry << QString::fromUtf8(text) << fontHeight;
    };
    // Labels size themselves to their text, so only their top-left corner is fixed.
    row("Label1", "QLabel", "clientArea", {152, 40, 500, 37}, "Configuration Utility for Trovix", 32);
    // A QLabel that holds a pixmap, so controls() compares its full rectangle and leaves the empty
    // text here uncompared.
    row("Image1", "QLabel", "clientArea", {704, 24, 73, 57}, "", 11);
    // text() returns the string with both ampersands, and that is what this row compares. What is
    // painted is checked in labelShowsOneAmpersand().
    row("Label3", "QLabel", "clientArea", {48, 128, 146, 24}, "Date&&Time Sync.", 19);
    row("Label10", "QLabel", "clientArea", {472, 288, 141, 24}, "Motion Detection", 19);
    row("Label11", "QLabel", "clientArea", {472, 128, 178, 24}, "Opitical Source Freq.", 19);
    row("Label12", "QLabel", "clientArea", {40, 288, 151, 24}, "Video Frame Size", 19);
    row("Button1", "QPushButton", "clientArea", {96, 488, 225, 33}, "Create configuration file", 19);
    row("Button2", "QPushButton", "clientArea", {384, 488, 137, 33}, "Exit", 19);
    row("Button3", "QPushButton", "clientArea", {584, 488, 225, 33}, "Default setting", 19);
    // Three blanks are the starting text. controls() does not run the event loop, so Timer1 cannot
    // have fired before the text is compared.
    row("Edit1", "QLineEdit", "clientArea", {56, 168, 337, 37}, "   ", 24);
    row("GroupBox7", "QGroupBox", "clientArea", {472, 328, 385, 49}, "", 11);
    row("RadioButton19", "QRadioButton", "GroupBox7", {56, 19, 113, 17}, "Enable", 16);
    row("RadioButton20", "QRadioButton", "GroupBox7", {256, 19, 113, 17}, "Disable", 16);
    row("GroupBox9", "QGroupBox", "clientArea", {40, 328, 385, 49}, "", 11);
    row("RadioButton23", "QRadioButton", "GroupBox9", {24, 19, 113, 17}, "2160P", 16);
    row("RadioButton24", "QRadioButton", "GroupBox9", {168, 19, 113, 17}, "1440P", 16);
    row("RadioButton25", "QRadioButton", "GroupBox9", {304, 19, 80, 17}, "1080P", 16);
    row("GroupBox8", "QGroupBox", "clientArea", {472, 160, 385, 49}, "", 11);
    row("RadioButton21", "QRadioButton", "GroupBox8", {56, 19, 113, 17}, "50Hz", 16);
    row("RadioButton22", "QRadioButton", "GroupBox8", {264, 19, 113, 17}, "60Hz", 16);
}

void TestWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontHeight);

    const QByteArray name = QTest::currentDataTag();
    QWidget* control = Control(*m_form, name.constData());
    QVERIFY2(control, name.constData());
    // inherits() also accepts a subclass, so a control may be a class derived from the Qt one
    // named in its row. On failure the message gives the real class.
    QVERIFY2(control->inherits(kind.toLatin1().constData()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->font().pixelSize(), fontHeight);
    // The form is still hidden here, so isVisible() would be false for everything. isVisibleTo()
    // asks whether the control would show once the form does.
    QVERIFY(control->isVisibleTo(m_form.get()));

    // Only text labels take this branch and return early. The picture label has a pixmap and goes
    // on to the exact geometry check, as do the buttons, the edit box and the group boxes.
    if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->text(), text);
        // The whole text shows, whatever font stands in for the designed one.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(QString(text).replace("&&", "&")));
        QVERIFY(label->autoFillBackground());
        return;
    }
    QCOMPARE(control->geometry(), geometry);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->text(), text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        QCOMPARE(group->title(), text);
}

void TestWindow::everyDescribedControlIsMade()
{
    // Each control of the description, by its name, in its parent, as a widget of its kind: the window
    // is made from the description alone, so a control added there is made here too.
    const std::map<core::ControlKind, const char*> classOf = {
        {core::ControlKind::Label, "QLabel"},       {core::ControlKind::Picture, "QLabel"},
        {core::ControlKind::PushButton, "QPushButton"}, {core::ControlKind::Edit, "QLineEdit"},
        {core::ControlKind::GroupBox, "QGroupBox"}, {core::ControlKind::RadioButton, "QRadioButton"},
    };
    for (const core::DesignedControl& designed : core::kDesignedControls) {
        const QString name = QString::fromLatin1(designed.name.data(), int(designed.name.size()));
        QWidget* control = m_form->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name + QStringLiteral(" is not made")));
        QVERIFY2(control->inherits(classOf.at(designed.kind)), qPrintable(name + u' ' + control->metaObject()->className()));
        const QString parent = designed.parent.empty() ? QStringLiteral("clientArea")
                                                       : QString::fromLatin1(designed.parent.data(), int(designed.parent.size()));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QVERIFY2(control->isVisibleTo(m_form.get()), qPrintable(name));
    }
}

// Compares pixels with a label that holds a single ampersand. Font, background colour and size are
// copied from the real label, so a second ampersand drawn there would shift the letters after it
// and the images would differ.
void TestWindow::labelShowsOneAmpersand()
{
    auto* label = Control<QLabel>(*m_form, "Label3");
    QLabel reference(QStringLiteral("Date&Time Sync."));
    reference.setFont(label->font());
    QPalette palette;
    palette.setColor(QPalette::Window, label->palette().color(QPalette::Window));
    reference.setPalette(palette);
    // Without this the window colour set above would not be painted behind the reference text.
    reference.setAutoFillBackground(true);
    reference.resize(label->size());
    QCOMPARE(label->grab().toImage(), reference.grab().toImage());
}

void TestWindow::groupBoxesShowAPlainEtchedFrame()
{
    for (const char* name : {"GroupBox7", "GroupBox9", "GroupBox8"}) {
        auto* box = Control<QGroupBox>(*m_form, name);
        const QImage drawn = box->grab().toImage();
        // Reads image pixels at widget coordinates, which agree only at a device pixel ratio of 1.
        const auto at = [&](int x, int y) { return drawn.pixel(x, y); };
        const QPalette palette = box->palette();
        // Half a text line down: a shadow line over a light one, around the box; window colour above.
        const int top = box->fontMetrics().height() / 2 - 1;
        // The samples are taken halfway along each side, away from the corners where dark and
        // light lines meet.
        const int middle = box->width() / 2;
        // With a font height of 14, top is 14 / 2 - 1 = 6: row 5 is still window blue, row 6 dark
        // and row 7 light.
        QCOMPARE(at(middle, top - 1), QColor(166, 202, 240).rgb());
        QCOMPARE(at(middle, top), palette.color(QPalette::Dark).rgb());
        QCOMPARE(at(middle, top + 1), palette.color(QPalette::Light).rgb());
        // The etched look has its dark line outermost on the left, but its light line outermost on
        // the right and at the bottom.
        QCOMPARE(at(0, box->height() / 2), palette.color(QPalette::Dark).rgb());
        QCOMPARE(at(box->width() - 1, box->height() / 2), palette.color(QPalette::Light).rgb());
        QCOMPARE(at(middle, box->height() - 1), palette.color(QPalette::Light).rgb());
    }
}

void TestWindow::pictureIsDrawnUnscaledFromTheTopLeft()
{
    auto* image = Control<QLabel>(*m_form, "Image1");
    QCOMPARE(image->pixmap().deviceIndependentSize(), QSizeF(64, 64));
    // The compiled-in picture is really there: a good part of it is opaque gear.
    const QImage picture = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Counts fully opaque pixels, each true comparison adding 1. At 64 x 64 there are 4096 pixels,
    // so more than 1024 must be opaque; a transparent pixmap of the right size would fail.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            opaque += qAlpha(picture.pixel(x, y)) == 255;
    QVERIFY2(opaque > picture.width() * picture.height() / 4, qPrintable(QString::number(opaque)));
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Its 64 x 64 picture in a 73 x 57 control: the bottom rows are cut, the right columns show the window.
    QCOMPARE(image->size(), QSize(73, 57));
    // Builds the wanted result by hand: a blue 73 x 57 area with the pixmap at its origin. Picture
    // rows 57 to 63 fall outside it, and columns 64 to 72 stay blue.
    QImage expected(image->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(166, 202, 240));
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is compared.
    QPainter(&expected).drawPixmap(0, 0, image->pixmap());
    // QImage equality also requires the same format, hence the conversion of the grab.
    QCOMPARE(image->grab().toImage().convertToFormat(expected.format()), expected);
}

// The group boxes have empty titles and the edit box has no caption, so each takes its name from
// the label that describes it. The name of Edit1 has one ampersand where the label's raw text has
// two.
void TestWindow::screenReadersHearTheLabels()
{
    QCOMPARE(Control(*m_form, "GroupBox7")->accessibleName(), QStringLiteral("Motion Detection"));
    QCOMPARE(Control(*m_form, "GroupBox9")->accessibleName(), QStringLiteral("Video Frame Size"));
    QCOMPARE(Control(*m_form, "GroupBox8")->accessibleName(), QStringLiteral("Opitical Source Freq."));
    QCOMPARE(Control(*m_form, "Edit1")->accessibleName(), QStringLiteral("Date&Time Sync."));
    QCOMPARE(Control(*m_form, "Image1")->accessibleName(), QStringLiteral("Two blue gears"));
}

void TestWindow::accessibleTree()
{
    // Moves the choice away from 2160P, which is checked by default, so the expected table shows
    // that the reported state follows the actual choice.
    Control<QRadioButton>(*m_form, "RadioButton25")->setChecked(true);
    showForm();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("VKX-305Q Trovix Setup Ver1.0"));

    // Every named control under the window: its role, and for radio buttons whether it is checked.
    QMap<QString, QString> heard;
    // A std::function, because the lambda has to call itself. It goes down into unnamed nodes as
    // well; otherwise controls inside an unnamed container would be missed.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            const QString name = child->text(QAccessible::Name);
            if (!name.isEmpty()) {
                QString what = QString::number(child->role(), 16);
                if (child->role() == QAccessible::RadioButton)
                    what += child->state().checked ? " checked" : " unchecked";
                // The map keeps one entry per name, and a later node replaces an earlier one.
                // Where a label and a control share a name, as with Motion Detection, the table
                // expects the role of the control.
                heard.insert(name, what);
            }
            walk(child);
        }
    };
    walk(window);

    // Base 16 as in the walk above, since roles are compared as strings.
    const auto role = [](QAccessible::Role r) { return QString::number(r, 16); };
    const QString radio = role(QAccessible::RadioButton);
    const QMap<QString, QString> expected = {
        {"Configuration Utility for Trovix", role(QAccessible::StaticText)},
        {"Two blue gears", role(QAccessible::Graphic)},
        {"Date&Time Sync.", role(QAccessible::EditableText)},
        {"Opitical Source Freq.", role(QAccessible::Grouping)},
        {"Video Frame Size", role(QAccessible::Grouping)},
        {"Motion Detection", role(QAccessible::Grouping)},
        {"Create configuration file", role(QAccessible::Button)},
        {"Exit", role(QAccessible::Button)},
        {"Default setting", role(QAccessible::Button)},
        {"Enable", radio + " checked"},
        {"Disable", radio + " unchecked"},
        {"2160P", radio + " unchecked"},
        {"1440P", radio + " unchecked"},
        {"1080P", radio + " checked"},
        {"50Hz", radio + " checked"},
        {"60Hz", radio + " unchecked"},
    };
    // Looks up only the expected names, so additional named nodes do not fail the test. A name
    // that was never met shows up as <not heard> in the failure message.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(heard.value(it.key(), QStringLiteral("<not heard>")), it.value());
}

void TestWindow::readableWhateverTheApplicationPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("the default palette") << false;
    QTest::newRow("a dark application palette") << true;
}

void TestWindow::readableWhateverTheApplicationPalette()
{
    QFETCH(bool, dark);

    // The palette belongs to the whole application and would carry over into later tests, so it is
    // kept for putting back.
    const QPalette saved = QApplication::palette();
    if (dark) {
        QPalette darkPalette;
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
            darkPalette.setColor(role, QColor(35, 38, 41));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            darkPalette.setColor(role, QColor(252, 252, 252));
        darkPalette.setColor(QPalette::Highlight, QColor(61, 174, 233));
        darkPalette.setColor(QPalette::Light, QColor(64, 70, 76));
        darkPalette.setColor(QPalette::Dark, QColor(20, 22, 24));
        QApplication::setPalette(darkPalette);
    }
    // The form from init() was built under the earlier palette. A new one is needed to see what a
    // form makes of the palette now in force.
    m_form = std::make_unique<TForm1>();
    showForm();
    // Puts visible characters in the box, as blanks alone would leave nothing to measure against
    // the background.
    Control<QLineEdit>(*m_form, "Edit1")->setText(QStringLiteral("       2026-08-15@02:32:09"));

    const QColor sky(166, 202, 240);
    const QImage unfocused = m_form->grab().toImage();
    // Gives a control's rectangle in form coordinates, the same ones the grabbed image uses. left
    // skips that many pixels, and a negative width means up to the right edge: for RadioButton19,
    // 113 wide, a left of 16 leaves a strip 97 wide.
    const auto area = [&](const char* name, int left = 0, int width = -1) {
        QWidget* control = Control(*m_form, name);
        return QRect(control->mapTo(m_form.get(), QPoint(left, 0)),
                     QSize(width < 0 ? control->width() - left : width, control->height()));
    };
    // Text, at least 4.5:1 against what is behind it.
    for (const char* name : {"Label1", "Label3", "Label10", "Label11", "Label12", "Button1", "Button2", "Button3",
                             "Edit1", "RadioButton19", "RadioButton24", "RadioButton22"}) {
        // Skips the first 20 pixels of a radio button, so that its circle is not measured as if it
        // were text.
        const QRect text = QString::fromLatin1(name).startsWith("Radio") ? area(name, 20) : area(name);
        const double contrast = testsupport::StrongestContrast(unfocused, text, testsupport::CommonestColour(unfocused, text));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(contrast)));
    }
    // The clock box stays a white box, the window sky blue.
    QCOMPARE(testsupport::CommonestColour(unfocused, area("Edit1")), QColor(Qt::white));
    QCOMPARE(testsupport::CommonestColour(unfocused, area("Label10")), sky);
    // An unchecked radio circle, at least 3:1 against the window.
    const double circle = testsupport::StrongestContrast(unfocused, area("RadioButton20", 0, 16), sky);
    QVERIFY2(circle >= 3.0, qPrintable(QStringLiteral("radio circle: %1:1").arg(circle)));

    // The focus mark the keyboard leaves on a radio button, at least 3:1 against the window.
    for (int tabs = 0; tabs < 4; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Four Tabs from Button1 pass Button2, Button3 and Edit1 and end on the checked radio button
    // of the first group.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RadioButton19"));
    const QImage focused = m_form->grab().toImage();
    // Compares the grabs before and after the focus moved, starting at pixel 16 so that the circle
    // is left out.
    const double mark = testsupport::WeakestContrastOfChange(unfocused, focused, area("RadioButton19", 16), sky);
    // Put back ahead of the last check, because a failing QVERIFY2 returns at once.
    QApplication::setPalette(saved);
    QVERIFY2(mark >= 3.0, qPrintable(QStringLiteral("focus mark: %1:1").arg(mark)));
}

void TestWindow::commandsTellWhereTheFilesGo_data()
{
    QTest::addColumn<QByteArray>("folder"); // made inside the working folder and entered
    QTest::addColumn<QString>("shown");     // how its name is shown
    // The folder is given as raw bytes and the display name as text. Here the bytes are valid
    // UTF-8 and both read the same.
    QTest::newRow("a folder named in UTF-8") << QByteArray("Karte \xc3\xa9t\xc3\xa9") << QString::fromUtf8("Karte \xc3\xa9t\xc3\xa9");
    // A lone E9 byte is not valid UTF-8, so the expected name spells it out as a backslash, x, E
    // and 9.
    QTest::newRow("a folder named in Latin-1: the byte shown, not lost") << QByteArray("caf\xe9") << QStringLiteral("caf\\xE9");
}

void TestWindow::commandsTellWhereTheFilesGo()
{
    QFETCH(QByteArray, folder);
    QFETCH(QString, shown);

    // The system call takes the bytes as they are, so the name that is not valid UTF-8 reaches the
    // disk unchanged.
    QVERIFY(::mkdir(folder.constData(), 0777) == 0);
    QVERIFY(::chdir(folder.constData()) == 0);
    // Built while the new folder is current, then the test steps out again. The tooltips must
    // still name the folder in which the form was constructed, not the one that is current when
    // they are read.
    m_form = std::make_unique<TForm1>();
    QVERIFY(::chdir("..") == 0);
    ::rmdir(folder.constData());

    const QString where = m_folder->path() + u'/' + shown;
    for (const char* name : {"Button1", "Button3"}) {
        QWidget* button = Control(*m_form, name);
        // The path has to come last and complete, so a shortened or altered folder name fails.
        QVERIFY2(button->toolTip().endsWith(QStringLiteral(" the folder ") + where), qPrintable(button->toolTip()));
        QVERIFY(button->toolTip().contains(QStringLiteral("setting.txt and Save Config.txt")));
        QCOMPARE(button->accessibleDescription(), button->toolTip());
    }
}

void TestWindow::scrollsWhenSmallerThanItsControls()
{
    showForm();
    auto* area = m_form->findChild<QScrollArea*>();
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());

    m_form->resize(500, 300);
    WAIT_VERIFY(area->horizontalScrollBar()->isVisible() && area->verticalScrollBar()->isVisible(), 5000);
    // Controls keep their places; the view scrolls over them.
    QCOMPARE(Control(*m_form, "Button3")->geometry(), QRect(584, 488, 225, 33));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    const QRect visible(area->widget()->mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    QVERIFY(visible.contains(Control(*m_form, "GroupBox7")->geometry().bottomRight()));
}

// This and the next run once more at a scale factor of 2 (see CMakeLists.txt).
void TestWindow::everyControlInsideTheClientArea()
{
    // Confirms that the requested scale really took effect; without the variable a ratio of 1 is
    // expected.
    QCOMPARE(m_form->devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    showForm();
    const QRect client = m_form->rect();
    // Name prefixes pick out the form's own controls and pass over Qt's internal children, such as
    // scroll bars and the viewport.
    const QStringList kinds = {"Label", "Image", "Button", "Edit", "GroupBox", "RadioButton"};
    int checked = 0;
    for (QWidget* control : m_form->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (std::none_of(kinds.begin(), kinds.end(), [&](const QString& kind) { return name.startsWith(kind); }))
            continue;
        const QRect placed(control->mapTo(m_form.get(), QPoint(0, 0)), control->size());
        QVERIFY2(client.contains(placed), qPrintable(name));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()), qPrintable(name));
        ++checked;
    }
    // Five labels, one image, three buttons, one edit box, three group boxes and seven radio
    // buttons. The count keeps the loop from passing because it skipped controls; adding a control
    // with one of these prefixes means raising it.
    QCOMPARE(checked, 20);
    auto* area = m_form->findChild<QScrollArea*>();
    QVERIFY(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible());
}

// Any ratio above 1 expects artwork at double density. At a ratio of 2 the picture has 128 x 128
// pixels but still measures 64 x 64 on the form, and the 32 x 32 icon comes as 64 x 64 pixels.
void TestWindow::artworkMatchesTheScreenDensity()
{
    const qreal ratio = m_form->devicePixelRatioF();
    const qreal drawnAt = ratio > 1.0 ? 2.0 : 1.0;
    const QPixmap picture = Control<QLabel>(*m_form, "Image1")->pixmap();
    QCOMPARE(picture.devicePixelRatio(), drawnAt);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(64, 64));
    const QPixmap icon = m_form->windowIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(icon.size(), QSize(32, 32) * drawnAt);
}

void TestWindow::tabVisitsButtonsClockAndCheckedRadios_data()
{
    QTest::addColumn<QStringList>("check");
    QTest::addColumn<QStringList>("path");

    // Nothing is checked by the test here, so the path also pins the default choices:
    // RadioButton19, RadioButton23 and RadioButton21. Each path starts after Button1 and ends with
    // it, which closes the round.
    QTest::newRow("defaults") << QStringList{}
                              << QStringList{"Button2", "Button3", "Edit1", "RadioButton19", "RadioButton23",
                                             "RadioButton21", "Button1"};
    QTest::newRow("last of each group")
        << QStringList{"RadioButton20", "RadioButton25", "RadioButton22"}
        << QStringList{"Button2", "Button3", "Edit1", "RadioButton20", "RadioButton25", "RadioButton22", "Button1"};
    QTest::newRow("middle frame size") << QStringList{"RadioButton24"}
                                       << QStringList{"Button2", "Button3", "Edit1", "RadioButton19",
                                                      "RadioButton24", "RadioButton21", "Button1"};
}

// The choices are made before the form is shown, so the tab stops have to follow a change made in
// code as well as one made by key. As many Tabs are sent as the path has names.
void TestWindow::tabVisitsButtonsClockAndCheckedRadios()
{
    QFETCH(QStringList, check);
    QFETCH(QStringList, path);

    for (const QString& name : check)
        Control<QRadioButton>(*m_form, name.toLatin1().constData())->setChecked(true);
    showForm();
    QCOMPARE(QApplication::focusWidget(), Control(*m_form, "Button1"));
    QCOMPARE(FocusPath(*m_form, int(path.size())), path);
}

void TestWindow::arrowKeysMoveTheChoiceInsideAGroup_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    // As in a Windows dialog: all four arrows, wrapping at either end of the group.
    const int none = Qt::NoModifier;
    QTest::newRow("Right: the next") << "RadioButton23" << int(Qt::Key_Right) << none << "RadioButton24";
    QTest::newRow("Down: the next") << "RadioButton24" << int(Qt::Key_Down) << none << "RadioButton25";
    QTest::newRow("Left: the one before") << "RadioButton25" << int(Qt::Key_Left) << none << "RadioButton24";
    QTest::newRow("Up: the one before") << "RadioButton24" << int(Qt::Key_Up) << none << "RadioButton23";
    QTest::newRow("Left on the first wraps to the last") << "RadioButton23" << int(Qt::Key_Left) << none << "RadioButton25";
    QTest::newRow("Right on the last wraps to the first") << "RadioButton25" << int(Qt::Key_Right) << none << "RadioButton23";
    QTest::newRow("Up in a group of two") << "RadioButton21" << int(Qt::Key_Up) << none << "RadioButton22";
    QTest::newRow("Down in a group of two") << "RadioButton20" << int(Qt::Key_Down) << none << "RadioButton19";
    // Qt marks keypad keys with KeypadModifier, so a test for no modifiers at all would wrongly
    // turn this arrow away.
    QTest::newRow("a keypad arrow") << "RadioButton23" << int(Qt::Key_Right) << int(Qt::KeypadModifier) << "RadioButton24";
    // An arrow held with another key is another command, not a move within the group.
    QTest::newRow("Shift+Right stays") << "RadioButton23" << int(Qt::Key_Right) << int(Qt::ShiftModifier) << "RadioButton23";
    QTest::newRow("Ctrl+Left stays") << "RadioButton24" << int(Qt::Key_Left) << int(Qt::ControlModifier) << "RadioButton24";
    QTest::newRow("Alt+Down stays") << "RadioButton20" << int(Qt::Key_Down) << int(Qt::AltModifier) << "RadioButton20";
}

void TestWindow::arrowKeysMoveTheChoiceInsideAGroup()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    showForm();
    auto* start = Control<QRadioButton>(*m_form, from.toLatin1().constData());
    // Checked and focused separately: setFocus() alone does not check the button, and the arrow
    // key acts on the widget that has the focus.
    start->setChecked(true);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    auto* landed = Control<QRadioButton>(*m_form, to.toLatin1().constData());
    QVERIFY(landed->isChecked());
    QCOMPARE(QApplication::focusWidget(), landed);
    // In the rows where the key must do nothing, start and landed are the same button, and the
    // checks below would contradict the ones above.
    if (landed == start)
        return;
    QVERIFY(!start->isChecked());
    // The new choice is now its group's tab stop.
    QCOMPARE(landed->focusPolicy(), Qt::StrongFocus);
    // StrongFocus accepts Tab and click, ClickFocus only the click. Swapping the two keeps a
    // single tab stop per group, which is what the paths in
    // tabVisitsButtonsClockAndCheckedRadios() rely on.
    QCOMPARE(start->focusPolicy(), Qt::ClickFocus);
}

void TestWindow::returnClicksTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Both buttons are watched, to show that the key goes to the focused one and does not set off
// Button1 as a default button would. The hidden form at the end shows that the click on Button2
// was acted on.
void TestWindow::returnClicksTheFocusedButton()
{
    QFETCH(int, key);
    showForm();
    auto* exit = Control<QPushButton>(*m_form, "Button2");
    QSignalSpy create(Control<QPushButton>(*m_form, "Button1"), &QPushButton::clicked);
    QSignalSpy exitClicked(exit, &QPushButton::clicked);
    exit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(exit, Qt::Key(key));
    QCOMPARE(exitClicked.size(), 1);
    QCOMPARE(create.size(), 0);
    QVERIFY(!m_form->isVisible());
}

// No row sends Return to a push button, as that does click; returnClicksTheFocusedButton() covers
// it.
void TestWindow::keysThatClickNothing_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("Esc: there is no cancel button") << "Button1" << int(Qt::Key_Escape);
    QTest::newRow("Return in the clock box: there is no default button") << "Edit1" << int(Qt::Key_Return);
    QTest::newRow("Return on a radio button") << "RadioButton19" << int(Qt::Key_Return);
}

void TestWindow::keysThatClickNothing()
{
    QFETCH(QString, focus);
    QFETCH(int, key);

    showForm();
    // A shortcut or default button clicks through animateClick(), which presses the button at once and
    // lets go some 100 ms later: a press, or a click, is seen as soon as the key is handled.
    QList<std::shared_ptr<QSignalSpy>> pressesAndClicks;
    // Watches every push button, so a click on an unexpected one is noticed too. The spies are
    // held through shared pointers because a QSignalSpy cannot be copied into a list.
    for (auto* button : m_form->findChildren<QPushButton*>()) {
        pressesAndClicks << std::make_shared<QSignalSpy>(button, &QPushButton::pressed);
        pressesAndClicks << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);
    }
    QWidget* focused = Control(*m_form, focus.toLatin1().constData());
    focused->setFocus(Qt::TabFocusReason);

    QTest::keyClick(focused, Qt::Key(key));
    for (const auto& spy : pressesAndClicks)
        QCOMPARE(spy->size(), 0);
    QVERIFY(m_form->isVisible());
    QCOMPARE(QApplication::focusWidget(), focused);
    // The working folder is new for each row, so any file in it would have been written by this
    // key press.
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
}

// Looks at the focus straight after showForm(), before any key is sent; the Tab tests take this
// same starting point for granted.
void TestWindow::firstControlHasTheFocusAtStart()
{
    showForm();
    QCOMPARE(QApplication::focusWidget(), Control(*m_form, "Button1"));
}

namespace {

// A key as X delivers it to the window (not to a control: the window hands it to its focused one), by its
// X key code, at a time stamp of the X server's.
void SendToTheWindow(QWidget& form, QEvent::Type type, Qt::Key key, quint32 keyCode, quint64 timestamp, bool flaggedRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, keyCode, 0, 0, {}, flaggedRepeat);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(form.windowHandle(), &event);
}

constexpr quint32 kRightKeyCode = 114;
constexpr quint32 kReturnKeyCode = 36;

} // namespace

void TestWindow::aKeyHeldInTheWindowRepeats()
{
    // An arrow held down in a group moves the choice at each repeat, as in a Windows dialog, though each
    // repeat reaches a radio button other than the one that took the press.
    showForm();
    auto* first = Control<QRadioButton>(*m_form, "RadioButton23");
    first->setFocus(Qt::TabFocusReason);
    const auto checkedFrameSize = [this] {
        for (const char* name : {"RadioButton23", "RadioButton24", "RadioButton25"}) {
            if (Control<QRadioButton>(*m_form, name)->isChecked())
                return QString::fromLatin1(name);
        }
        return QString();
    };
    QStringList moves;
    SendToTheWindow(*m_form, QEvent::KeyPress, Qt::Key_Right, kRightKeyCode, 1000, false);
    moves << checkedFrameSize();
    for (quint64 at : {1500, 1533}) {
        SendToTheWindow(*m_form, QEvent::KeyPress, Qt::Key_Right, kRightKeyCode, at, true);
        moves << checkedFrameSize();
    }
    SendToTheWindow(*m_form, QEvent::KeyRelease, Qt::Key_Right, kRightKeyCode, 1550, false);
    QCOMPARE(moves, (QStringList{"RadioButton24", "RadioButton25", "RadioButton23"}));
    QCOMPARE(QApplication::focusWidget(), first);
}

void TestWindow::aKeyHeldSinceBeforeTheWindowPressesNothing()
{
    // Return held down since before the window came: X repeats it as a release and a press of one time
    // stamp, which Qt does not always flag as a repeat (it does only where it saw the press queued). None
    // of them, nor the last release, presses "Create configuration file", which has the focus.
    showForm();
    QCOMPARE(QApplication::focusWidget(), Control(*m_form, "Button1"));
    for (quint64 at : {2000, 2033, 2066}) {
        SendToTheWindow(*m_form, QEvent::KeyRelease, Qt::Key_Return, kReturnKeyCode, at, false);
        SendToTheWindow(*m_form, QEvent::KeyPress, Qt::Key_Return, kReturnKeyCode, at, false);
    }
    SendToTheWindow(*m_form, QEvent::KeyRelease, Qt::Key_Return, kReturnKeyCode, 2080, false);
    QCoreApplication::processEvents();
    QVERIFY(m_form->isVisible());
    QVERIFY(!QFile::exists(QStringLiteral("setting.txt")));

    // A press of its own does.
    SendToTheWindow(*m_form, QEvent::KeyPress, Qt::Key_Return, kReturnKeyCode, 3000, false);
    SendToTheWindow(*m_form, QEvent::KeyRelease, Qt::Key_Return, kReturnKeyCode, 3090, false);
    WAIT_VERIFY(QFile::exists(QStringLiteral("setting.txt")), 5000);
}

// Supplies main() with the application object these widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file, and that output needs the full class
// definition above it.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
