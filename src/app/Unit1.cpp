#include "Unit1.h"
#include "ui_Unit1.h"

#include "Artwork.h"

#include "config/ConfigFiles.h"
#include "core/DesignedWindow.h"
#include "qt/ClassicLook.h"
#include "qt/HandlerGuard.h"
#include "qt/OuterFrame.h"
#include "qt/RadioGroups.h"
#include "qt/ReadablePath.h"
#include "qt/WindowsFont.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <utility>

using namespace trovix;

TForm1* Form1 = nullptr;

namespace {

QRect ToQRect(const core::DesignedRect& rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

QString ToQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TForm1>())
    , m_handlers(*this)
{
    m_ui->setupUi(this);
    // Every colour goes with the designed background, whatever the desktop's scheme.
    setPalette(qt::ClassicPalette(QColor(core::kWindowColourRed, core::kWindowColourGreen, core::kWindowColourBlue)));
    applyDesign();
    applyArtwork();
    tellWhereTheFilesGo();
    qt::GiveRadioGroupsWindowsKeys(*m_ui->clientArea);

    // One tick at a time, each asked for by the last at the next second's start; precise, as a coarse
    // timer may come up to a twentieth of its wait early or late.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    qt::ConnectGuarded(Timer1, &QTimer::timeout, this, [this] { m_handlers.Timer1Timer(); });
    m_handlers.StartTimer1();

    qt::ConnectGuarded(m_ui->Button1, &QPushButton::clicked, this, [this] { m_handlers.Button1Click(); });
    qt::ConnectGuarded(m_ui->Button2, &QPushButton::clicked, this, [this] { m_handlers.Button2Click(); });
    qt::ConnectGuarded(m_ui->Button3, &QPushButton::clicked, this, [this] { m_handlers.Button3Click(); });

    qt::RunGuarded([this] { m_handlers.FormCreate(); });
    qt::PlaceOuterFrame(*this, ToQRect(core::kOuterFrame));
}

TForm1::~TForm1() = default;

void TForm1::applyDesign()
{
    setWindowTitle(QString::fromLatin1(core::kCaptionAtStart));
    setFont(qt::MsSansSerif(core::kWindowFontHeight));
    QWidget* previousTabStop = nullptr;
    for (const core::DesignedControl& designed : core::kDesignedControls) {
        QWidget* widget = controlNamed(designed.name);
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

    // Labels size themselves to their text in the font that stands in on this machine.
    for (QLabel* label : {m_ui->Label1, m_ui->Label3, m_ui->Label10, m_ui->Label11, m_ui->Label12})
        label->adjustSize();

    // The window scrolls rather than clip its controls when made smaller than them.
    const QRect controls = m_ui->clientArea->childrenRect();
    m_ui->clientArea->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

QWidget* TForm1::controlNamed(std::string_view name) const
{
    return m_ui->clientArea->findChild<QWidget*>(ToQString(name));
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
    m_ui->Button1->setToolTip(writes);
    m_ui->Button1->setAccessibleDescription(writes);
    m_ui->Button3->setToolTip(writesDefaults);
    m_ui->Button3->setAccessibleDescription(writesDefaults);
}

void TForm1::applyArtwork()
{
    // Set here rather than in the form description: compiled-in pixels, the sharper set on dense screens.
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(QIcon(qt::ArtworkPixmap(artwork::gear, artwork::gear2x, ratio)));
    m_ui->Image1->setPixmap(qt::ArtworkPixmap(artwork::twoGears, artwork::twoGears2x, ratio));
}

QRadioButton* TForm1::buttonFor(const Choice& choice) const
{
    return static_cast<QRadioButton*>(controlNamed(core::RadioButtonFor(choice).name));
}

bool TForm1::isChecked(const Choice& choice) const
{
    return buttonFor(choice)->isChecked();
}

void TForm1::check(const Choice& choice)
{
    buttonFor(choice)->setChecked(true);
}

void TForm1::setCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

std::string TForm1::clockText() const
{
    return m_ui->Edit1->text().toStdString();
}

void TForm1::setClockText(const std::string& text)
{
    m_ui->Edit1->setText(QString::fromStdString(text));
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
