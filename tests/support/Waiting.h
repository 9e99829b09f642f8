#pragma once

// Checks that wait, turning the event loop, until what they check holds or `timeoutMs` has passed, then
// check it once more as QVERIFY, QVERIFY2 and QCOMPARE do. Qt's QTRY_* macros do the same, but from Qt
// 6.8 on they store their timeout's count (a long) in an int inside the macro, which -Wconversion then
// reports at every use in the tests.

#include <QTest>

#define WAIT_VERIFY(condition, timeoutMs)                                                  \
    do {                                                                                   \
        (void)QTest::qWaitFor([&]() -> bool { return (condition); }, timeoutMs);           \
        QVERIFY(condition);                                                                \
    } while (false)

#define WAIT_VERIFY2(condition, message, timeoutMs)                                        \
    do {                                                                                   \
        (void)QTest::qWaitFor([&]() -> bool { return (condition); }, timeoutMs);           \
        QVERIFY2(condition, message);                                                      \
    } while (false)

#define WAIT_COMPARE(actual, expected, timeoutMs)                                          \
    do {                                                                                   \
        (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, timeoutMs); \
        QCOMPARE(actual, expected);                                                        \
    } while (false)
