/*
 * Stamps are compared as text: their fields have fixed widths and run from year to second, so text
 * order is time order.
 */
#include "Stamps.h"

#include <QDateTime>
#include <QTest>

namespace testsupport {

QString StampNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd@HH:mm:ss"));
}

void VerifyStamped(const QByteArray& text, const QByteArray& before, const QString& earliest, const QString& latest,
                   const QByteArray& after)
{
    QCOMPARE(text.left(before.size()), before);
    // 19 characters: 10 of date, the @, 8 of time.
    const QString stamp = QString::fromLatin1(text.mid(before.size(), 19));
    QVERIFY2(earliest <= stamp && stamp <= latest, qPrintable(stamp + " not in " + earliest + " .. " + latest));
    QCOMPARE(text.mid(before.size() + 19), after);
}

} // namespace testsupport
