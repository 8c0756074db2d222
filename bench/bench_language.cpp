// A language file of 15 MB (just under the most that is read): the time from
// choosing it to a translated main window and the first message, and the
// memory it holds and its peak; then the time of one message look-up. Files
// of many short messages and of few long lines are both measured.
#include "BenchMemory.h"
#include "BenchUtil.h"
#include "app/MainWindow.h"
#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

void measure(const char *kind, const QString &path, const QByteArray &bytes, Config &config)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    std::printf("%s: %.1f MB\n", kind, double(bytes.size()) / 1e6);

    const double idle = residentMegabytes();
    resetPeakResident();
    const auto start = std::chrono::steady_clock::now();
    config.Language = QStringLiteral("Bench");
    AppLocalizer->LanguageFile = path;
    QString first;
    {
        MainWindow form;
        first = LocalizeText(QStringLiteral("Confirmation"));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        report("  to a translated main window and a message", ms, "ms");
        report("  memory held (language file and window)", residentMegabytes() - idle, "MB");
        report("  memory peak", peakResidentMegabytes() - idle, "MB");
    }
    int i = 0;
    report("  one message look-up", medianMicros(1001, [&] {
        LocalizeText(QStringLiteral("Message number %1 of many").arg(i++ * 7));
    }), "us");
    if (first != QStringLiteral("Bestätigung"))
        std::printf("  WRONG: the message was not translated\n");
    config.Language = QStringLiteral("English");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    usePrivateHome(home);
    QApplication app(argc, argv);
    AppFolder = home.path() + QLatin1Char('/');  // the Languages folder is beside the program
    Config config;
    AppConfig = &config;
    config.Initialize(AppFolder, QString());
    QDir().mkpath(home.path() + QStringLiteral("/Languages"));
    const QString path = home.path() + QStringLiteral("/Languages/Bench.lng");

    QByteArray many = "[Messages]\n";
    for (int i = 0; many.size() < 15 * 1000 * 1000; ++i)
        many += "Message number " + QByteArray::number(i) + " of many=Meldung " + QByteArray::number(i) + "\n";
    many += "Confirmation=Bestätigung\n";
    measure("language file of many short messages", path, many, config);

    QByteArray tiny = "[Messages]\nConfirmation=Bestätigung\n";
    while (tiny.size() < 15 * 1000 * 1000)
        tiny += "x=\n";
    measure("language file of 3-byte lines", path, tiny, config);

    QByteArray longLines = "[Messages]\nConfirmation=Bestätigung\n";
    while (longLines.size() < 15 * 1000 * 1000)
        longLines += "Long=" + QByteArray(1000 * 1000, 'w') + "\n";
    measure("language file of 1 MB lines", path, longLines, config);
    return 0;
}
