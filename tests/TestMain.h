#pragma once

#include "Patience.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

// The tests of one folder share one executable, so that the core is linked
// once per folder rather than once per test. Each test file ends with
// SNAPHOLD_TEST_MAIN(Class) (a QApplication, as QTEST_MAIN) or
// SNAPHOLD_TEST_GUILESS_MAIN(Class) (a QCoreApplication, as
// QTEST_GUILESS_MAIN) and is run by its file's name:
//   tests_settings tst_inifile [Qt Test arguments]
// Each run is its own process with its own application object, as before.
namespace TestMain {

using Run = int (*)(int argc, char **argv);
// Registers the test of the given source file under the file's base name.
bool add(const char *sourceFile, Run run);

template<typename TestObject, typename Application>
int run(const char *sourceFile, int argc, char **argv)
{
    QTest::Internal::callInitMain<TestObject>();
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    QTest::setMainSourcePath(sourceFile);
    return QTest::qExec(&test, argc, argv);
}

} // namespace TestMain

#define SNAPHOLD_TEST_RUN(TestObject, Application)                                          \
    namespace {                                                                             \
    [[maybe_unused]] const bool snapholdTestAdded = TestMain::add(__FILE__, [](int argc, char **argv) { \
        return TestMain::run<TestObject, Application>(__FILE__, argc, argv);                \
    });                                                                                     \
    }

#define SNAPHOLD_TEST_MAIN(TestObject) SNAPHOLD_TEST_RUN(TestObject, QApplication)
#define SNAPHOLD_TEST_GUILESS_MAIN(TestObject) SNAPHOLD_TEST_RUN(TestObject, QCoreApplication)
