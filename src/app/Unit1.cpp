#include "Unit1.h"
#include "ui_Unit1.h"

#include "Artwork.h"

#include "config/ConfigFiles.h"
#include "platform/ClassicLook.h"
#include "platform/HandlerGuard.h"
#include "platform/OuterFrame.h"
#include "platform/RadioGroups.h"
#include "platform/ReadablePath.h"
#include "platform/WindowsFont.h"

#include <QTimer>

#include <utility>

using namespace trovix;

TForm1* Form1 = nullptr;

namespace {

// Outer frame as designed: position and size in screen pixels, title bar and borders included.
constexpr QRect kDesignedFrame(181, 142, 929, 606);

// Character heights in pixels of the design; a .ui file has no pixel font sizes. Group boxes keep the
// window's own 11 pixels.
constexpr int kWindowFontHeight = 11;
constexpr int kRadioButtonFontHeight = 16;
constexpr std::pair<const char*, int> kControlFontHeights[] = {
    {"Label1", 32},  {"Label3", 19},  {"Label10", 19}, {"Label11", 19}, {"Label12", 19},
    {"Button1", 19}, {"Button2", 19}, {"Button3", 19}, {"Edit1", 24},
};

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TForm1>())
    , m_handlers(*this)
{
    m_ui->setupUi(this);
    // Every colour goes with the designed background, whatever the desktop's scheme.
    setPalette(platform::ClassicPalette(palette().color(QPalette::Window)));
    applyDesignFonts();
    applyArtwork();
    tellWhereTheFilesGo();
    platform::GiveRadioGroupsWindowsKeys(*m_ui->clientArea);

    // uic drops a text of nothing but spaces.
    m_ui->Edit1->setText(QString::fromLatin1(core::kClockBeforeFirstTick));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(core::kClockIntervalMs);
    platform::ConnectGuarded(Timer1, &QTimer::timeout, this, [this] { m_handlers.Timer1Timer(); });
    Timer1->start();

    platform::ConnectGuarded(m_ui->Button1, &QPushButton::clicked, this, [this] { m_handlers.Button1Click(); });
    platform::ConnectGuarded(m_ui->Button2, &QPushButton::clicked, this, [this] { m_handlers.Button2Click(); });
    platform::ConnectGuarded(m_ui->Button3, &QPushButton::clicked, this, [this] { m_handlers.Button3Click(); });

    platform::RunGuarded([this] { m_handlers.FormCreate(); });
    platform::PlaceOuterFrame(*this, kDesignedFrame);
}

TForm1::~TForm1() = default;

void TForm1::applyDesignFonts()
{
    setFont(platform::MsSansSerif(kWindowFontHeight));
    for (QRadioButton* button : m_ui->clientArea->findChildren<QRadioButton*>())
        button->setFont(platform::MsSansSerif(kRadioButtonFontHeight));
    for (const auto& [name, height] : kControlFontHeights)
        m_ui->clientArea->findChild<QWidget*>(QLatin1String(name))->setFont(platform::MsSansSerif(height));

    // Labels size themselves to their text in the font that stands in on this machine.
    for (QLabel* label : {m_ui->Label1, m_ui->Label3, m_ui->Label10, m_ui->Label11, m_ui->Label12})
        label->adjustSize();

    // The window scrolls rather than clip its controls when made smaller than them.
    const QRect controls = m_ui->clientArea->childrenRect();
    m_ui->clientArea->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}

void TForm1::tellWhereTheFilesGo()
{
    // The layout has no room for it, and people started from a menu cannot tell otherwise.
    const QString folder = platform::ReadablePath(WorkingFolderPath());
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
    setWindowIcon(QIcon(platform::ArtworkPixmap(artwork::gear, artwork::gear2x, ratio)));
    m_ui->Image1->setPixmap(platform::ArtworkPixmap(artwork::twoGears, artwork::twoGears2x, ratio));
}

QRadioButton* TForm1::buttonFor(const Choice& choice) const
{
    const std::pair<Choice, QRadioButton*> buttons[] = {
        {MotionChoice::Enable, m_ui->RadioButton19},     {MotionChoice::Disable, m_ui->RadioButton20},
        {FrequencyChoice::Hz50, m_ui->RadioButton21},    {FrequencyChoice::Hz60, m_ui->RadioButton22},
        {FrameSizeChoice::P2160, m_ui->RadioButton23},   {FrameSizeChoice::P1440, m_ui->RadioButton24},
        {FrameSizeChoice::P1080, m_ui->RadioButton25},
    };
    for (const auto& [buttonChoice, button] : buttons) {
        if (buttonChoice == choice)
            return button;
    }
    return nullptr;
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

void TForm1::closeWindow()
{
    close();
}
