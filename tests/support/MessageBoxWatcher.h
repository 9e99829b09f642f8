#pragma once

// Answers the modal message boxes a test provokes: records what each showed and clicks its button, so
// that the code that opened the box goes on.

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace testsupport {

struct ShownMessageBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool applicationModal = false;
};

class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher();

    const std::vector<ShownMessageBox>& shown() const { return m_shown; }

private:
    void answer();

    QTimer m_timer;
    std::vector<ShownMessageBox> m_shown;
};

} // namespace testsupport
