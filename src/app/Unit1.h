#pragma once

// The main window: the three settings, the clock, and the three commands. Its controls are made from
// the description of the designed window (core/DesignedWindow.cpp), as the Windows window's are; what
// they do is core::TForm1Handlers; this window shows them and forwards their events.

#include "core/TForm1Handlers.h"

#include <QWidget>

#include <string>
#include <string_view>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class TForm1 : public QWidget, private core::TForm1Controls {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    // Every control of the description made in its parent, in the description's order, with its place,
    // size, font, text and tab order; the labels given the controls they name.
    void buildControls();
    // The control of that name, of that class; throws, naming it, where the description has none.
    template <typename Widget>
    Widget* controlNamed(std::string_view name) const;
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

    core::TForm1Handlers m_handlers;
    QWidget* m_clientArea;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QTimer* Timer1;
};

// The one main window, created at start-up and owned by the application.
extern TForm1* Form1;
