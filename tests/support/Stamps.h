#pragma once

// Checking the date-time stamp in a text, when the moment of the click is only known to lie between two
// readings of the clock taken around it.

#include <QByteArray>
#include <QString>

namespace testsupport {

// The local time now, as a stamp: "yyyy-mm-dd@hh:nn:ss".
QString StampNow();

// Checks (QtTest) that `text` is `before`, a stamp taken between `earliest` and `latest`, then `after`.
void VerifyStamped(const QByteArray& text, const QByteArray& before, const QString& earliest, const QString& latest,
                   const QByteArray& after);

} // namespace testsupport
