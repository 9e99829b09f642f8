#include "Unit1.h"

#include "Artwork.h"

#include "config/ConfigFiles.h"
#include "core/DesignedWindow.h"
#include "qt/ClassicLook.h"
#include "qt/EtchedGroupBox.h"
#include "qt/HandlerGuard.h"
#include "qt/OuterFrame.h"
#include "qt/RadioGroups.h"
#include "qt/ReadablePath.h"
#include "qt/WindowsFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

using namespace trovix;

TForm1* Form1 = nullptr;

namespace {

QRect ToQRect(const core::DesignedRect& rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

// Passes the length along, since a string_view need not end in a null.
QString ToQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The widget that draws a control of this kind, in `parent`, as the original class library's does.
QWidget* MadeFor(const core::DesignedControl& designed, QWidget& parent)
{
    switch (designed.kind) {
    case core::ControlKind::Label: {
        auto* label = new QLabel(&parent);
        label->setAutoFillBackground(true);
        return label;
    }
    case core::ControlKind::Picture: {
        auto* picture = new QLabel(&parent);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setAccessibleName(ToQString(core::kPictureDescription));
        return picture;
    }
    case core::ControlKind::PushButton: {
        auto* button = new QPushButton(&parent);
        button->setAutoDefault(true);
        return button;
    }
    case core::ControlKind::Edit: return new QLineEdit(&parent);
    case core::ControlKind::GroupBox: return new qt::EtchedGroupBox(&parent);
    case core::ControlKind::RadioButton: return new QRadioButton(&parent);
    }
    throw std::logic_error("The window cannot make " + std::string(designed.name) + ", a control of no kind it knows");
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , m_handlers(*this)
{
    setObjectName(QStringLiteral("TForm1"));
    setAutoFillBackground(true);
    // The client area scrolls rather than clip its controls when the window is made smaller than them.
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    windowLayout->addWidget(scrollArea);
    m_clientArea = new QWidget;
    m_clientArea->setObjectName(QStringLiteral("clientArea"));

    // Every colour goes with the designed background, whatever the desktop's scheme.
    setPalette(qt::ClassicPalette(QColor(core::kWindowColourRed, core::kWindowColourGreen, core::kWindowColourBlue)));
    core::RequireARadioButtonForEveryChoice();
    buildControls();
    scrollArea->setWidget(m_clientArea);
    Button1 = controlNamed<QPushButton>("Button1");
    Button2 = controlNamed<QPushButton>("Button2");
    Button3 = controlNamed<QPushButton>("Button3");
    Edit1 = controlNamed<QLineEdit>("Edit1");
    applyArtwork();
    tellWhereTheFilesGo();
    qt::GiveRadioGroupsWindowsKeys(*m_clientArea);

    // One tick at a time, each asked for by the last at the next second's start; precise, as a coarse
    // timer may come up to a twentieth of its wait early or late.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    qt::ConnectGuarded(Timer1, &QTimer::timeout, this, [this] { m_handlers.Timer1Timer(); });
    m_handlers.StartTimer1();

    qt::ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { m_handlers.Button1Click(); });
    qt::ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { m_handlers.Button2Click(); });
    qt::ConnectGuarded(Button3, &QPushButton::clicked, this, [this] { m_handlers.Button3Click(); });

    qt::RunGuarded([this] { m_handlers.FormCreate(); });
    qt::PlaceOuterFrame(*this, ToQRect(core::kOuterFrame));
}

// Defined here, where Ui::TForm1 is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    setWindowTitle(QString::fromLatin1(core::kCaptionAtStart));
    setFont(qt::MsSansSerif(core::kWindowFontHeight));
    // Made in the description's order, which is the stacking order; a group box comes before its buttons.
    std::map<std::string_view, QWidget*> made;
    QWidget* previousTabStop = nullptr;
    for (const core::DesignedControl& designed : core::kDesignedControls) {
        QWidget* parent = m_clientArea;
        if (!designed.parent.empty()) {
            const auto found = made.find(designed.parent);
            if (found == made.end())
                throw std::logic_error("The window's control " + std::string(designed.name) + " is described before "
                                       + std::string(designed.parent) + ", which holds it");
            parent = found->second;
        }
        QWidget* widget = MadeFor(designed, *parent);
        widget->setObjectName(ToQString(designed.name));
        made[designed.name] = widget;
        widget->setGeometry(ToQRect(designed.geometry));
        if (designed.fontHeight > 0)
            widget->setFont(qt::MsSansSerif(designed.fontHeight));
        const QString text = ToQString(designed.text);
        if (auto* label = qobject_cast<QLabel*>(widget); label && designed.kind == core::ControlKind::Label)
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(text);
        // The description lists the tab stops in their order; a group box passes the focus to its buttons.
        if (designed.tabOrder >= 0 && designed.kind != core::ControlKind::GroupBox) {
            if (previousTabStop)
                setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
    }

    for (const core::DesignedControl& designed : core::kDesignedControls) {
        // A label names the control below it to screen readers; as its buddy, it shows "&&" as one "&".
        if (const core::DesignedControl* naming = core::LabelNaming(designed)) {
            QWidget* named = made.at(designed.name);
            named->setAccessibleName(QString::fromStdString(core::ShownCaption(naming->text)));
            static_cast<QLabel*>(made.at(naming->name))->setBuddy(named);
        }
        // Labels size themselves to their text in the font that stands in on this machine.
        if (designed.kind == core::ControlKind::Label)
            made.at(designed.name)->adjustSize();
    }

    // The window scrolls rather than clip its controls when made smaller than them.
    const QRect controls = m_clientArea->childrenRect();
    m_clientArea->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

template <typename Widget>
Widget* TForm1::controlNamed(std::string_view name) const
{
    auto* control = m_clientArea->findChild<Widget*>(ToQString(name));
    if (!control)
        throw std::logic_error("The window has no control " + std::string(name) + " of the kind it needs");
    return control;
}

void TForm1::tellWhereTheFilesGo()
{
    // The layout has no room for it, and people started from a menu cannot tell otherwise.
    const QString folder = qt::ReadablePath(WorkingFolderPath());
    const QString writes = tr("Writes %1 and %2 into the folder %3").arg(QLatin1String(kDeviceSettingFileName),
                                                                         QLatin1String(kSavedChoicesFileName), folder);
    const QString writesDefaults = tr("Writes the default settings: %1 and %2 into the folder %3")
                                       .arg(QLatin1String(kDeviceSettingFileName),
                                            QLatin1String(kSavedChoicesFileName), folder);
    Button1->setToolTip(writes);
    Button1->setAccessibleDescription(writes);
    Button3->setToolTip(writesDefaults);
    Button3->setAccessibleDescription(writesDefaults);
}

void TForm1::applyArtwork()
{
    // Set here rather than in the form description: compiled-in pixels, the sharper set on dense screens.
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(QIcon(qt::ArtworkPixmap(artwork::gear, artwork::gear2x, ratio)));
    controlNamed<QLabel>("Image1")->setPixmap(qt::ArtworkPixmap(artwork::twoGears, artwork::twoGears2x, ratio));
}

QRadioButton* TForm1::buttonFor(const Choice& choice) const
{
    return controlNamed<QRadioButton>(core::RadioButtonFor(choice).name);
}

bool TForm1::isChecked(const Choice& choice) const
{
    return buttonFor(choice)->isChecked();
}

// The other choices need no unchecking, as Qt by default keeps radio buttons with the same parent
// exclusive.
void TForm1::check(const Choice& choice)
{
    buttonFor(choice)->setChecked(true);
}

// The text is read as UTF-8, unlike the designed texts, which are Latin-1.
void TForm1::setCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

std::string TForm1::clockText() const
{
    return Edit1->text().toStdString();
}

void TForm1::setClockText(const std::string& text)
{
    Edit1->setText(QString::fromStdString(text));
}

bool TForm1::startTimer1(int milliseconds)
{
    Timer1->start(milliseconds);
    return true;
}

void TForm1::closeWindow()
{
    close();
}
