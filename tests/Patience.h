#pragma once

#include <QTest>
#include <QtGlobal>

#include <algorithm>

// How long a test waits for a state it expects (a window shown, a file
// written, a journal record, a process ended) before it gives up. Every wait
// is for a state, not for a time, so a long deadline costs nothing when the
// state comes; it only has to outlast a machine many times slower than usual,
// busy with other builds. SNAPHOLD_TEST_PATIENCE (a whole number, 1 when
// unset) multiplies every deadline, for runs slower still: under a sanitizer
// or valgrind. The tests' run time limits under ctest grow with it too.
namespace Patience {

inline int scale()
{
    static const int factor = std::max(1, qEnvironmentVariableIntValue("SNAPHOLD_TEST_PATIENCE"));
    return factor;
}

// A time written for an ordinary machine, scaled as above.
inline int ms(int ordinaryMs)
{
    return ordinaryMs * scale();
}

// The deadline of one wait for a state: a minute, scaled.
inline int deadline()
{
    return ms(60000);
}

// Waits, handling events, until the condition holds; false when the deadline
// passes first. Unlike QTRY_*, a wait that fails ends at its deadline.
template<typename Condition>
bool waitFor(Condition condition, int deadlineMs = deadline())
{
    return QTest::qWaitFor(condition, deadlineMs);
}

} // namespace Patience

// Waits until the check holds, then checks it: QTRY_VERIFY, QTRY_VERIFY2
// and QTRY_COMPARE with the common deadline.
#define TRY_VERIFY(expr)                                                                     \
    do {                                                                                     \
        Patience::waitFor([&] { return bool(expr); });                                       \
        QVERIFY(expr);                                                                       \
    } while (false)
#define TRY_VERIFY2(expr, message)                                                           \
    do {                                                                                     \
        Patience::waitFor([&] { return bool(expr); });                                       \
        QVERIFY2(expr, message);                                                             \
    } while (false)
#define TRY_COMPARE(actual, expected)                                                        \
    do {                                                                                     \
        Patience::waitFor([&] { return bool((actual) == (expected)); });                     \
        QCOMPARE(actual, expected);                                                          \
    } while (false)
