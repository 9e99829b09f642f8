#pragma once

// The sample Save Config.txt files of tests/fixtures/saved-choices/ and what each one names, from the
// one table every suite reads (tests/fixtures/saved-choices.tsv).

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct SampleSavedChoices {
    QString path;      // the sample file
    QString file;      // its name
    QStringList names; // the choices its first three lines name, in the window's words: "Disable", "1440P"
    QString error;     // what its reading ends in, or empty
    QString why;       // why the sample is there
};

// The table under `fixturesDir`; empty (with a warning) when it cannot be read.
QList<SampleSavedChoices> ReadSampleSavedChoices(const QString& fixturesDir);

} // namespace testsupport
