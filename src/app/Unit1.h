#pragma once

// The main window: the three settings, the clock, and the three commands.

#include "config/DeviceSettings.h"

#include <QWidget>

#include <array>
#include <memory>
#include <utility>

class QRadioButton;
class QTimer;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's event handlers, each run inside the error guard.
    void FormCreate();   // restores the last choices before the window first shows
    void Button1Click(); // "Create configuration file"
    void Button2Click(); // "Exit"
    void Button3Click(); // "Default setting"
    void Timer1Timer();  // shows the clock

private:
    void applyDesignFonts();
    void applyArtwork();
    // Each radio button with the choice it stands for.
    std::array<std::pair<trovix::Choice, QRadioButton*>, 7> choiceButtons() const;
    trovix::DeviceChoices checkedChoices() const;
    void checkChoice(const trovix::Choice& choice);
    void checkChoices(const trovix::DeviceChoices& choices);

    std::unique_ptr<Ui::TForm1> m_ui;
    QTimer* Timer1;
};

// The one main window, created at start-up and owned by the application.
extern TForm1* Form1;
