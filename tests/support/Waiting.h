#pragma once

// Checks that wait, turning the event loop, until what they check holds or `timeoutMs` has passed. Once
// it has held they pass: it is not asked again, since some of it may be true only for a moment (a process
// waiting in poll(), woken by the next mount anywhere). Where it never held, it is checked once more as
// QVERIFY, QVERIFY2 and QCOMPARE do, which says what it is. Qt's QTRY_* macros are not used: they ask
// again, and from Qt 6.8 on they store their timeout's count (a long) in an int inside the macro, which
// -Wconversion then reports at every use in the tests.

#include <QTest>

#define WAIT_VERIFY(condition, timeoutMs)                                                  \
    do {                                                                                   \
        if (!QTest::qWaitFor([&]() -> bool { return (condition); }, timeoutMs))            \
            QVERIFY(condition);                                                            \
    } while (false)

#define WAIT_VERIFY2(condition, message, timeoutMs)                                        \
    do {                                                                                   \
        if (!QTest::qWaitFor([&]() -> bool { return (condition); }, timeoutMs))            \
            QVERIFY2(condition, message);                                                  \
    } while (false)

#define WAIT_COMPARE(actual, expected, timeoutMs)                                          \
    do {                                                                                   \
        if (!QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, timeoutMs)) \
            QCOMPARE(actual, expected);                                                    \
    } while (false)
