#pragma once

// The main window: the three settings, the clock, and the three commands. What they do is
// core::TForm1Handlers; this window shows the controls and forwards their events.

#include "core/TForm1Handlers.h"

#include <QWidget>

#include <memory>
#include <string>
#include <string_view>

class QRadioButton;
class QTimer;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget, private core::TForm1Controls {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    // Places, sizes, fonts, texts and tab order from the description of the designed window.
    void applyDesign();
    QWidget* controlNamed(std::string_view name) const;
    void applyArtwork();
    void tellWhereTheFilesGo();
    // The radio button that stands for `choice`.
    QRadioButton* buttonFor(const trovix::Choice& choice) const;

    // core::TForm1Controls
    bool isChecked(const trovix::Choice& choice) const override;
    void check(const trovix::Choice& choice) override;
    void setCaption(const std::string& caption) override;
    std::string clockText() const override;
    void setClockText(const std::string& text) override;
    bool startTimer1(int milliseconds) override;
    void closeWindow() override;

    std::unique_ptr<Ui::TForm1> m_ui;
    core::TForm1Handlers m_handlers;
    QTimer* Timer1;
};

// The one main window, created at start-up and owned by the application.
extern TForm1* Form1;
