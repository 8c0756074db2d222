#include "TestMain.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

#include <cstdio>
#include <cstring>

namespace {

QList<QPair<QByteArray, TestMain::Run>> &tests()
{
    static QList<QPair<QByteArray, TestMain::Run>> all;
    return all;
}

} // namespace

bool TestMain::add(const char *sourceFile, Run run)
{
    tests().append({QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName().toLocal8Bit(), run});
    return true;
}

int main(int argc, char *argv[])
{
    for (const auto &[name, run] : tests()) {
        if (argc >= 2 && name == argv[1]) {
            // The test runs as if started on its own under its name: that is its
            // application name, and the arguments after it are Qt Test's.
            return run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "usage: %s TEST [Qt Test arguments]\ntests:", argv[0]);
    for (const auto &test : tests())
        std::fprintf(stderr, " %s", test.first.constData());
    std::fprintf(stderr, "\n");
    return 2;
}
