// The texts of both files byte for byte, the date-time stamp, and the line rules of the read-back.

#include "config/DeviceSettings.h"

#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <ctime>

using namespace trovix;

// Needed to put these types into the columns of the data tables. The declarations have to stand
// outside any namespace, hence the full names.
Q_DECLARE_METATYPE(trovix::DeviceChoices)
Q_DECLARE_METATYPE(trovix::ClockReading)

namespace {

const std::string kStamp = "2026-08-15@02:32:09";

// Passes the length along, so a NUL inside the text is kept and a wrong one would show in a
// comparison.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

ClockReading Reading(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
{
    return ClockReading{year, month, day, hour, minute, second, millisecond};
}

// The process's local time zone for the lifetime of the object, then the one before.
class TimeZone {
public:
    // The old value is read in the initialiser, before the body overwrites it. Objects of this
    // class that overlap must end in reverse order, as local variables do, or the wrong zone is
    // restored.
    explicit TimeZone(const QByteArray& zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own copy of the zone, and tzset makes it read the changed
        // variable.
        tzset();
    }
    ~TimeZone()
    {
        // A null array means that TZ was not set at all. Writing an empty value back would not be
        // the same, since an empty TZ means UTC while an absent one means the system's zone.
        if (m_previous.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_previous);
        tzset();
    }
    // A copy would restore the old zone a second time, possibly while the original is still in
    // use.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    QByteArray m_previous;
};

} // namespace

// The tests work on text and clock values handed in directly and touch no configuration files.
// Slots ending in _data supply the rows for the slot of the same name without the ending.
class TestDeviceSettings : public QObject {
    Q_OBJECT

private slots:
    void fullTextOfEveryCombination_data();
    void fullTextOfEveryCombination();
    void workedExample();
    void defaultFlavourIgnoresTheChoices();
    void stamp_data();
    void stamp();
    void stampIgnoresTheLocale();
    void localReadingAt_data();
    void localReadingAt();
    void oneReadingMakesTheWholeStamp();
    void localClockIsLocalTime();
    void splitLines_data();
    void splitLines();
    void readStopsWithinTheByteBound_data();
    void readStopsWithinTheByteBound();
};

void TestDeviceSettings::fullTextOfEveryCombination_data()
{
    QTest::addColumn<DeviceChoices>("choices");
    QTest::addColumn<QByteArray>("choiceLines");

    using M = MotionChoice;
    using S = FrameSizeChoice;
    using F = FrequencyChoice;
    // Takes the expected lines as literal text instead of building them from the values, so the
    // table does not repeat the logic it checks.
    const auto row = [](const char* name, M m, S s, F f, const char* lines) {
        QTest::newRow(name) << DeviceChoices{m, s, f} << QByteArray(lines);
    };
    row("Enable 2160P 50Hz", M::Enable, S::P2160, F::Hz50, "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
    row("Enable 2160P 60Hz", M::Enable, S::P2160, F::Hz60, "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=0");
    row("Enable 1440P 50Hz", M::Enable, S::P1440, F::Hz50, "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1");
    row("Enable 1440P 60Hz", M::Enable, S::P1440, F::Hz60, "MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=0");
    row("Enable 1080P 50Hz", M::Enable, S::P1080, F::Hz50, "MotionSensitivity=1\r\nVideoSize=2\r\nFlicker=1");
    row("Enable 1080P 60Hz", M::Enable, S::P1080, F::Hz60, "MotionSensitivity=1\r\nVideoSize=2\r\nFlicker=0");
    row("Disable 2160P 50Hz", M::Disable, S::P2160, F::Hz50, "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1");
    row("Disable 2160P 60Hz", M::Disable, S::P2160, F::Hz60, "MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=0");
    row("Disable 1440P 50Hz", M::Disable, S::P1440, F::Hz50, "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=1");
    row("Disable 1440P 60Hz", M::Disable, S::P1440, F::Hz60, "MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
    row("Disable 1080P 50Hz", M::Disable, S::P1080, F::Hz50, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=1");
    row("Disable 1080P 60Hz", M::Disable, S::P1080, F::Hz60, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
}

void TestDeviceSettings::fullTextOfEveryCombination()
{
    QFETCH(DeviceChoices, choices);
    QFETCH(QByteArray, choiceLines);

    const QByteArray full = Bytes(ComposeDeviceSettingText(choices, kStamp, ConfigFlavour::Full));
    QCOMPARE(full, choiceLines + "\r\nDateTime=2026-08-15@02:32:09\r\nTimeStampLogoTXT=@\r\nSensorFlip=1");
    // The choice lines are 43 bytes, and date-time, logo and flip lines add 30, 20 and 14 with the
    // CR LF before each: 107. No line end follows the last line.
    QCOMPARE(full.size(), 107);

    const QByteArray saved = Bytes(ComposeSavedChoicesText(choices));
    QCOMPARE(saved, choiceLines);
    // 19 + 11 + 9 for the lines and 2 + 2 for the line ends between them: 43.
    QCOMPARE(saved.size(), 43);
}

// Runs the whole path once, from a clock reading through the stamp to both texts, where the other
// tests look at one step each.
void TestDeviceSettings::workedExample()
{
    const DeviceChoices choices{MotionChoice::Disable, FrameSizeChoice::P1080, FrequencyChoice::Hz60};
    const std::string stamp = FormatDateTimeStamp(Reading(2027, 8, 15, 2, 32, 9));
    QCOMPARE(Bytes(ComposeDeviceSettingText(choices, stamp, ConfigFlavour::Full)),
             QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\nDateTime=2027-08-15@02:32:09\r\n"
                        "TimeStampLogoTXT=@\r\nSensorFlip=1"));
    QCOMPARE(Bytes(ComposeSavedChoicesText(choices)),
             QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0"));
}

// With ConfigFlavour::Default the text is the same for each combination passed in. The saved
// choices have no flavour, so they are compared for the default DeviceChoices instead.
void TestDeviceSettings::defaultFlavourIgnoresTheChoices()
{
    const QByteArray expected = "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\nDateTime=2026-08-15@02:32:09";
    for (MotionChoice motion : kMotionChoices) {
        for (FrameSizeChoice frameSize : kFrameSizeChoices) {
            for (FrequencyChoice frequency : kFrequencyChoices) {
                const DeviceChoices choices{motion, frameSize, frequency};
                const QByteArray text = Bytes(ComposeDeviceSettingText(choices, kStamp, ConfigFlavour::Default));
                QCOMPARE(text, expected);
                // The 43 bytes of the choices plus CR LF and the 28 of the date-time line. The
                // logo and flip lines belong to the full flavour.
                QCOMPARE(text.size(), 73);
            }
        }
    }
    QCOMPARE(Bytes(ComposeSavedChoicesText(DeviceChoices{})),
             QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
}

void TestDeviceSettings::stamp_data()
{
    QTest::addColumn<ClockReading>("reading");
    QTest::addColumn<QString>("expected");

    QTest::newRow("worked example") << Reading(2026, 8, 15, 2, 32, 9) << "2026-08-15@02:32:09";
    QTest::newRow("evening, single digits") << Reading(2026, 3, 3, 21, 5, 7) << "2026-03-03@21:05:07";
    QTest::newRow("every field one digit") << Reading(2031, 1, 2, 3, 4, 5) << "2031-01-02@03:04:05";
    QTest::newRow("midnight is 00, not 24") << Reading(2027, 1, 1, 0, 0, 0) << "2027-01-01@00:00:00";
    QTest::newRow("noon is 12") << Reading(2026, 6, 30, 12, 0, 0) << "2026-06-30@12:00:00";
    QTest::newRow("13:00 has no AM/PM") << Reading(2026, 6, 30, 13, 0, 0) << "2026-06-30@13:00:00";
    // Rounding 59.999 seconds would carry through every field into 2027; the milliseconds are
    // dropped instead.
    QTest::newRow("last millisecond of the year is truncated")
        << Reading(2026, 12, 31, 23, 59, 59, 999) << "2026-12-31@23:59:59";
    QTest::newRow("short year is padded to four digits") << Reading(987, 5, 6, 7, 8, 9) << "0987-05-06@07:08:09";
}

void TestDeviceSettings::stamp()
{
    QFETCH(ClockReading, reading);
    QFETCH(QString, expected);

    const std::string stamp = FormatDateTimeStamp(reading);
    QCOMPARE(QString::fromStdString(stamp), expected);
    // Four digits for the year, two for each of the five other fields and five separators: 4 + 10
    // + 5 = 19.
    QCOMPARE(stamp.size(), std::size_t{19});
}

void TestDeviceSettings::stampIgnoresTheLocale()
{
    // Locales with other separators, a 12-hour clock or other digit shapes.
    const char* candidates[] = {"de_DE.UTF-8", "en_US.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8", "hi_IN.UTF-8"};
    // Copied into a string because later calls of setlocale may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    int tried = 0;
    for (const char* name : candidates) {
        // A null result means that the locale is not installed and that the current one was left
        // unchanged.
        if (!std::setlocale(LC_ALL, name))
            continue;
        ++tried;
        // Qt has a default locale of its own, separate from the one of the C library, so both are
        // switched.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(QString::fromStdString(FormatDateTimeStamp(Reading(2026, 3, 3, 21, 5, 7))),
                 QStringLiteral("2026-03-03@21:05:07"));
    }
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(QLocale::c());
    // Without any of these locales nothing was compared, and a pass would claim too much.
    if (tried == 0)
        QSKIP("no locale other than C is installed here");
}

void TestDeviceSettings::localReadingAt_data()
{
    QTest::addColumn<QByteArray>("timeZone");
    // A 64-bit type is needed: the later rows go far beyond what 32 bits can hold.
    QTest::addColumn<qint64>("seconds"); // since 1970-01-01 UTC
    QTest::addColumn<int>("nanoseconds");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<int>("millisecond");

    QTest::newRow("the epoch") << QByteArray("UTC0") << qint64(0) << 0 << "1970-01-01@00:00:00" << 0;
    // 2^63 nanoseconds are about 9223372036.85 seconds. This moment is some 763 seconds later, so
    // it would overflow a conversion to 64-bit nanoseconds.
    QTest::newRow("past 2262-04-11, where 64-bit nanoseconds end")
        << QByteArray("UTC0") << qint64(9223372800) << 0 << "2262-04-12@00:00:00" << 0;
    // 999999999 nanoseconds become 999 milliseconds: cut off, not rounded up to the year 10000.
    QTest::newRow("the last moment of 9999")
        << QByteArray("UTC0") << qint64(253402300799) << 999999999 << "9999-12-31@23:59:59" << 999;
    // In a POSIX zone text the sign counts westwards, so "XYZ-5" lies five hours ahead of UTC.
    // 23:59:59 UTC on the last day of 2026 is 04:59:59 there.
    QTest::newRow("five hours east: already the new year")
        << QByteArray("XYZ-5") << qint64(1798761599) << 0 << "2027-01-01@04:59:59" << 0;
    QTest::newRow("three hours west: still the old year")
        << QByteArray("ABC+3") << qint64(1798761600) << 0 << "2026-12-31@21:00:00" << 0;
    // One hour ahead of UTC, two in summer, from the last Sunday in March to the last Sunday in
    // October. The two rows below are one second apart, yet the local clock goes from 01:59:59 to
    // 03:00:00.
    const QByteArray centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
    QTest::newRow("the last second of winter time")
        << centralEurope << qint64(1774745999) << 0 << "2026-03-29@01:59:59" << 0;
    QTest::newRow("the first second of summer time")
        << centralEurope << qint64(1774746000) << 0 << "2026-03-29@03:00:00" << 0;
}

void TestDeviceSettings::localReadingAt()
{
    QFETCH(QByteArray, timeZone);
    QFETCH(qint64, seconds);
    QFETCH(int, nanoseconds);
    QFETCH(QString, stamp);
    QFETCH(int, millisecond);

    // Has to be a named object: a temporary would restore the old zone at the end of this line,
    // before the reading is taken.
    const TimeZone zone(timeZone);
    const ClockReading reading = LocalClockReadingAt(ClockInstant{seconds, nanoseconds});
    QCOMPARE(QString::fromStdString(FormatDateTimeStamp(reading)), stamp);
    // Compared by itself because the stamp leaves the milliseconds out.
    QCOMPARE(reading.millisecond, millisecond);
}

void TestDeviceSettings::oneReadingMakesTheWholeStamp()
{
    // The clock turns the year between two readings: every piece must come from the first.
    const TimeZone zone("UTC0");
    int readings = 0;
    // The first call gives the last millisecond of 2026 in UTC, later calls the first moment of
    // 2027. Date and time taken from separate calls would mix the two years.
    const auto clock = [&readings] {
        return ++readings == 1 ? ClockInstant{1798761599, 999000000} : ClockInstant{1798761600, 0};
    };
    QCOMPARE(QString::fromStdString(FormatDateTimeStamp(ReadLocalClock(clock))),
             QStringLiteral("2026-12-31@23:59:59"));
    // One call exactly. The comparison above could also pass if a second value were fetched and
    // then dropped.
    QCOMPARE(readings, 1);
}

void TestDeviceSettings::localClockIsLocalTime()
{
    // Five hours east of UTC all year round: the reading must carry the offset. The bounds are read from
    // the system's real-time clock directly (std::time() reads a coarser clock that can lag it).
    const TimeZone zone("XYZ-5");
    timespec before{};
    timespec after{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    const ClockReading reading = ReadLocalClock();
    ::clock_gettime(CLOCK_REALTIME, &after);

    // The fields of std::tm count years from 1900 and months from 0, unlike a ClockReading.
    std::tm asUtc{};
    asUtc.tm_year = reading.year - 1900;
    asUtc.tm_mon = reading.month - 1;
    asUtc.tm_mday = reading.day;
    asUtc.tm_hour = reading.hour;
    asUtc.tm_min = reading.minute;
    asUtc.tm_sec = reading.second;
    // timegm takes the local fields as if they were UTC, so the result is the true time plus the
    // zone's offset. Five hours are therefore added to both bounds below.
    const std::int64_t wallClock = timegm(&asUtc);
    const std::int64_t offset = 5 * 3600;
    // Both ends are included because the reading may fall in the same second as either bound.
    QVERIFY2(wallClock >= before.tv_sec + offset && wallClock <= after.tv_sec + offset,
             qPrintable(QString::fromStdString(FormatDateTimeStamp(reading))));
    QVERIFY(reading.millisecond >= 0 && reading.millisecond <= 999);
}

void TestDeviceSettings::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    using L = QList<QByteArray>;
    QTest::newRow("empty text has no lines") << QByteArray() << L{};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << L{"a", "b", "c"};
    QTest::newRow("LF only") << QByteArray("a\nb\nc") << L{"a", "b", "c"};
    QTest::newRow("lone CR") << QByteArray("a\rb\rc") << L{"a", "b", "c"};
    QTest::newRow("final terminator adds no line") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    // CR LF is one line end just in that order. Reversed, each character ends a line and an empty
    // line appears between them.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("CR CR is two line ends") << QByteArray("a\r\rb") << L{"a", "", "b"};
    QTest::newRow("LF LF is two line ends") << QByteArray("a\n\nb") << L{"a", "", "b"};
    QTest::newRow("blank lines are kept") << QByteArray("\r\n\r\na") << L{"", "", "a"};
    QTest::newRow("spaces are kept") << QByteArray(" a \r\n\tb") << L{" a ", "\tb"};
    // The length 7 is given so that the bytes after the NUL are part of the input. They must be
    // ignored, line end included.
    QTest::newRow("NUL ends the whole text") << QByteArray("ab\0c\r\nd", 7) << L{"ab"};
    QTest::newRow("NUL at the start: no lines") << QByteArray("\0a", 2) << L{};
    QTest::newRow("NUL after a line end") << QByteArray("a\r\n\0b", 5) << L{"a"};
    QTest::newRow("8-bit bytes pass through") << QByteArray("\xff\xfe" "M\xe9") << L{"\xff\xfe" "M\xe9"};
    QTest::newRow("16-bit text is one short line")
        << QByteArray("\xff\xfeM\0o\0", 6) << L{QByteArray("\xff\xfeM")};
}

void TestDeviceSettings::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);

    QList<QByteArray> actual;
    // The view is built with an explicit size; from the pointer alone it would stop at the first
    // NUL, and the NUL rows would pass without testing anything.
    for (const std::string& line : SplitLines(std::string_view(text.constData(), text.size())))
        actual << Bytes(line);
    QCOMPARE(actual, lines);
}

void TestDeviceSettings::readStopsWithinTheByteBound_data()
{
    QTest::addColumn<QByteArray>("start");  // the text's first bytes
    QTest::addColumn<char>("rest");         // then this byte without end
    // These are the values of the enumerators, not the digits in the file: "MotionSensitivity=0"
    // is Disable, whose enumerator is 1.
    QTest::addColumn<QStringList>("applied"); // the choices' values: Disable, 1080P and 60Hz are 1, 2, 1
    QTest::addColumn<QString>("error");

    constexpr auto bound = static_cast<qsizetype>(kSavedChoicesBytesExamined);
    const QByteArray lines = "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0";
    QTest::newRow("erased flash: 0xFF without a line end") << QByteArray() << '\xff' << QStringList{}
                                                            << "List index out of bounds (1)";
    QTest::newRow("three lines, then 0xFF without end") << lines + "\r\n" << '\xff'
                                                       << QStringList{"1", "2", "1"} << "";
    // The third line exists, so there is no error, but with the x behind it the line matches no
    // choice.
    QTest::newRow("the third line runs on past the bound") << lines << 'x' << QStringList{"1", "2"} << "";
    // The x and the CR LF fill the bound exactly. Were the text read any further, the LF bytes
    // that follow would count as empty lines and the error would be gone.
    QTest::newRow("a line end at the very bound: the text ends there")
        << QByteArray(bound - 2, 'x') + "\r\n" << '\n' << QStringList{} << "List index out of bounds (1)";
    // The x and CR LF take up all but 7 bytes of the bound, which leaves "VideoSi" of the second
    // line. That matches nothing, and the third line is missing altogether.
    QTest::newRow("a line that starts before the bound is cut by it")
        << QByteArray(bound - 9, 'x') + "\r\nVideoSize=2\r\nFlicker=0" << '\n' << QStringList{}
        << "List index out of bounds (2)";
}

void TestDeviceSettings::readStopsWithinTheByteBound()
{
    QFETCH(QByteArray, start);
    QFETCH(char, rest);
    QFETCH(QStringList, applied);
    QFETCH(QString, error);

    // A text without end: `start`, then `rest` for ever. Reading far past the bound fails the test.
    constexpr std::size_t farTooMuch = std::size_t(1) << 20;
    // Counts the bytes over all calls of the reader, and also serves as the position in the
    // endless text.
    std::size_t handedOut = 0;
    // Fills the whole buffer on each call and never reports an end, so stopping is up to the
    // parser.
    const ReadBytes read = [&](char* buffer, std::size_t capacity) {
        if (handedOut > farTooMuch)
            throw std::runtime_error("read on and on");
        for (std::size_t i = 0; i < capacity; ++i, ++handedOut)
            buffer[i] = handedOut < std::size_t(start.size()) ? start[qsizetype(handedOut)] : rest;
        return capacity;
    };
    QStringList actual;
    QString actualError;
    try {
        ParseSavedChoicesFrom(read, [&](const Choice& choice) {
            // The generic lambda takes whichever enumeration the variant holds and records its
            // number.
            std::visit([&](auto value) { actual << QString::number(static_cast<int>(value)); }, choice);
        });
    } catch (const std::exception& e) {
        // Catches std::exception so that the reader's own "read on and on" also lands here and
        // shows up as a wrong message.
        actualError = QString::fromStdString(e.what());
    }
    QCOMPARE(actualError, error);
    QCOMPARE(actual, applied);
    // The sum of what was asked for must stay within the bound, so reading a large block and
    // ignoring its tail would fail as well.
    QVERIFY2(handedOut <= kSavedChoicesBytesExamined, qPrintable(QString::number(handedOut)));
}

// With an application object, which takes the locale from the environment as the program's does.
QTEST_GUILESS_MAIN(TestDeviceSettings)
#include "tst_devicesettings.moc"
