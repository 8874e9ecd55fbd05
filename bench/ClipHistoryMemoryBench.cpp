// What large text clips cost in memory: another program (xclip) copies six texts of 40 MB, one
// after the other, onto the real X clipboard. Prints what each capture added to the resident
// size (VmRSS) and the median rise of its peak (VmHWM) on the way, how many clips the history
// kept and the bytes they hold against its budget, and what the resident size rose by in all,
// before and after the clip strip searched every clip. Needs an X server: run it under xvfb-run.
#include "BenchFigures.h"
#include "support/ProcessMemory.h"
#include "support/ProgramRun.h"

#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipboardStripView.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <vector>

using namespace norvelle;

namespace {

constexpr int copyCount = 6;
constexpr qsizetype textBytes = 40'000'000;
constexpr double megabyte = 1e6;

QByteArray text(int copy)
{
    QByteArray text = "Copy " + QByteArray::number(copy) + " ";
    while (text.size() < textBytes)
        text += "Lorem Ipsum Dolor Sit Amet ";
    text.truncate(textBytes);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ClipboardMonitor monitor;
    monitor.start();

    const long residentAtStart = test::kilobytes("VmRSS:");
    std::vector<double> rises, peaks;
    for (int copy = 1; copy <= copyCount; ++copy) {
        const QByteArray copied = text(copy);
        const QString start = QStringLiteral("Copy %1 ").arg(copy);
        test::resetPeak();
        const long residentBefore = test::kilobytes("VmRSS:");
        test::runProgram("xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, copied);
        while (monitor.items().isEmpty() || !monitor.items().first().text.startsWith(start) || monitor.hasPendingCapture())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        rises.push_back((test::kilobytes("VmRSS:") - residentBefore) * 1024 / megabyte);
        peaks.push_back((test::kilobytes("VmHWM:") - residentBefore) * 1024 / megabyte);
    }
    qint64 held = 0;
    for (const ClipEntry& entry : monitor.items())
        held += entry.heldBytes();
    const double risen = (test::kilobytes("VmRSS:") - residentAtStart) * 1024 / megabyte;

    ClipboardStripView strip(monitor, {});
    strip.show();
    strip.searchField()->setText(QStringLiteral("no such words"));
    QCoreApplication::processEvents();
    const double searched = (test::kilobytes("VmRSS:") - residentAtStart) * 1024 / megabyte;

    std::printf("a %.0f MB text clip, copied %d times: resident size", textBytes / megabyte, copyCount);
    for (const double rise : rises)
        std::printf(" %+.0f", rise);
    std::printf(" MB, each; its peak %+.0f MB on the way (median)\n", bench::percentile(peaks, 0.5));
    std::printf("after %d of them: %d clips kept, holding %.0f MB (budget %.0f MB); resident size %+.0f MB, "
                "%+.0f MB once the strip has searched them\n",
        copyCount, int(monitor.items().size()), held / megabyte, ClipboardMonitor::historyBudgetBytes / megabyte, risen,
        searched);
    return 0;
}
