/*
 * Turns the tab-separated table into a list of samples, leaving out blank lines, lines that start
 * with # and, with a warning, lines without exactly four fields.
 */
#include "SampleSavedChoices.h"

#include <QFile>

namespace testsupport {

QList<SampleSavedChoices> ReadSampleSavedChoices(const QString& fixturesDir)
{
    QList<SampleSavedChoices> samples;
    QFile table(fixturesDir + QStringLiteral("/saved-choices.tsv"));
    if (!table.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(table.fileName()));
        return samples;
    }
    while (!table.atEnd()) {
        // Only the line feed is cut off, so the last line of the table needs one too.
        const QString line = QString::fromUtf8(table.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 4) {
            qWarning("%s: not four fields: %s", qPrintable(table.fileName()), qPrintable(line));
            continue;
        }
        // A lone "-" stands for nothing: no choices in the second field, no error in the third.
        const auto orNone = [](const QString& field) { return field == QLatin1String("-") ? QString() : field; };
        samples.append({fixturesDir + QStringLiteral("/saved-choices/") + fields[0], fields[0],
                        orNone(fields[1]).split(u' ', Qt::SkipEmptyParts), orNone(fields[2]), fields[3]});
    }
    return samples;
}

} // namespace testsupport
