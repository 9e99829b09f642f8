#include "Unit1.h"
#include "ui_Unit1.h"

#include "Artwork.h"

#include "config/ConfigFiles.h"
#include "platform/HandlerGuard.h"
#include "platform/OuterFrame.h"
#include "platform/RadioTabStops.h"
#include "platform/WindowsFont.h"

#include <QTimer>

#include <array>
#include <utility>

using namespace trovix;

TForm1* Form1 = nullptr;

namespace {

// Outer frame as designed: position and size in screen pixels, title bar and borders included.
constexpr QRect kDesignedFrame(181, 142, 929, 606);

const QString kCaptionAfterRestore = QStringLiteral("Trovix Setup Ver1.0");

// Seven spaces move the stamp towards the middle of the clock box.
const QString kClockIndent(7, u' ');
const QString kClockBeforeFirstTick(3, u' ');
constexpr int kClockIntervalMs = 1000;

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
{
    m_ui->setupUi(this);
    applyDesignFonts();
    applyArtwork();
    platform::TabToCheckedRadioButtons(*m_ui->clientArea);

    // uic drops a text of nothing but spaces.
    m_ui->Edit1->setText(kClockBeforeFirstTick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kClockIntervalMs);
    platform::ConnectGuarded(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    platform::ConnectGuarded(m_ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    platform::ConnectGuarded(m_ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    platform::ConnectGuarded(m_ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

    platform::RunGuarded([this] { FormCreate(); });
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

void TForm1::applyArtwork()
{
    // Set here rather than in the form description: compiled-in pixels, the sharper set on dense screens.
    const qreal ratio = devicePixelRatioF();
    setWindowIcon(QIcon(platform::ArtworkPixmap(artwork::gear, artwork::gear2x, ratio)));
    m_ui->Image1->setPixmap(platform::ArtworkPixmap(artwork::twoGears, artwork::twoGears2x, ratio));
}

std::array<std::pair<Choice, QRadioButton*>, 7> TForm1::choiceButtons() const
{
    return {{
        {MotionChoice::Enable, m_ui->RadioButton19},
        {MotionChoice::Disable, m_ui->RadioButton20},
        {FrequencyChoice::Hz50, m_ui->RadioButton21},
        {FrequencyChoice::Hz60, m_ui->RadioButton22},
        {FrameSizeChoice::P2160, m_ui->RadioButton23},
        {FrameSizeChoice::P1440, m_ui->RadioButton24},
        {FrameSizeChoice::P1080, m_ui->RadioButton25},
    }};
}

DeviceChoices TForm1::checkedChoices() const
{
    DeviceChoices choices;
    for (const auto& [choice, button] : choiceButtons()) {
        if (button->isChecked())
            ApplyChoiceTo(choices, choice);
    }
    return choices;
}

void TForm1::checkChoice(const Choice& choice)
{
    for (const auto& [buttonChoice, button] : choiceButtons()) {
        if (buttonChoice == choice)
            button->setChecked(true);
    }
}

void TForm1::checkChoices(const DeviceChoices& choices)
{
    checkChoice(choices.motion);
    checkChoice(choices.frequency);
    checkChoice(choices.frameSize);
}

void TForm1::FormCreate()
{
    checkChoices(DeviceChoices{});
    if (ParseSavedChoices([this](const Choice& choice) { checkChoice(choice); }))
        setWindowTitle(kCaptionAfterRestore);
}

void TForm1::Button1Click()
{
    const DeviceChoices choices = checkedChoices();
    WriteConfigurationFiles(choices, ConfigFlavour::Full, FormatDateTimeStamp(ReadLocalClock()));
    close();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    const DeviceChoices defaults;
    checkChoices(defaults);
    WriteConfigurationFiles(defaults, ConfigFlavour::Default, FormatDateTimeStamp(ReadLocalClock()));
    close();
}

void TForm1::Timer1Timer()
{
    const QString text = kClockIndent + QString::fromStdString(FormatDateTimeStamp(ReadLocalClock()));
    if (m_ui->Edit1->text() != text)
        m_ui->Edit1->setText(text);
}
