// The monitor over the real X11 clipboard, with xclip, a GTK text editor and programs of our own
// as the other program.
#include "clipboard/ClipCardList.h"
#include "clipboard/ClipStripList.h"
#include "clipboard/ClipThumbnailCache.h"
#include "clipboard/ClipboardHistoryPane.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipboardStripView.h"
#include "platform/Pasteboard.h"
#include "support/ProcessMemory.h"
#include "support/ProgramRun.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"
#include "support/TextEditorProgram.h"

#include "../ClipboardTestImages.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace norvelle;
using namespace norvelle::test;

namespace {

constexpr int generous = 20000;
const char* const silentOwnerVariable = "NORVELLE_SILENT_CLIPBOARD_OWNER";

// The other program: this same executable started with silentOwnerVariable set takes the
// clipboard, says so, and then never answers anyone again, as a hung program would.
const bool runsAsSilentOwner = [] {
    if (qEnvironmentVariableIsEmpty(silentOwnerVariable)) {
        return false;
    }
    static int argc = 1;
    static char name[] = "silent-owner";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    // Setting the text waits for the server to name this program the owner; no event is handled after it.
    QGuiApplication::clipboard()->setText("never handed over");
    std::printf("owning\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(60));
    std::exit(0);
}();

// Another program takes the clipboard with `bytes` under `type`.
void xclipCopy(const QByteArray& bytes, const QString& type = "UTF8_STRING")
{
    runProgram("xclip", {"-selection", "clipboard", "-t", type, "-i"}, bytes);
}

QByteArray xclipPaste(const QString& selection = "clipboard", const QString& type = "UTF8_STRING")
{
    return runProgram("xclip", {"-selection", selection, "-t", type, "-o"});
}

// Runs ticks until the monitor holds `count` clips and no capture is pending.
bool tickUntil(ClipboardMonitor& monitor, int count)
{
    return waitUntil([&] {
        monitor.poll();
        return monitor.items().size() == count && !monitor.hasPendingCapture();
    },
        generous);
}

// Lets the change notification of another program's copy reach us.
bool changeArrives(qint64 before)
{
    return waitUntil([&] { return Pasteboard::general().changeCount() != before; }, generous);
}

ClipEntry textClip(const QString& text)
{
    return {QUuid::createUuid(), text, std::nullopt, std::nullopt, "App", QDateTime::currentDateTimeUtc()};
}

// A GTK text editor with a file of its own open; it holds the clipboard after a copy until ended.
class GtkEditor {
public:
    explicit GtkEditor(const QString& text)
        : m_text(text)
        , m_file(startTextEditor(m_process, text, GtkDisplay::x11, {"--disable-server"}))
    {
        m_window = runProgram("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(m_process.processId())})
                       .split('\n')
                       .first();
    }
    ~GtkEditor()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool isOpen() const { return !m_window.isEmpty(); }

    // The user's keys, with the editor's window in front.
    void press(const QStringList& keys)
    {
        runProgram("xdotool", QStringList {"windowactivate", "--sync", m_window, "key", "--clearmodifiers"} + keys);
    }
    // Ctrl+A until the whole text shows selected (the window may come before its file), then Ctrl+C.
    bool copyAll()
    {
        const bool selected = waitUntil([&] {
            press({"ctrl+a"});
            return QString::fromUtf8(runProgram("xclip", {"-selection", "primary", "-o"})) == m_text;
        },
            generous);
        press({"ctrl+c"});
        return selected;
    }
    QString saved() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString {};
    }

private:
    QString m_text;
    QProcess m_process;
    QString m_file;
    QString m_window;
};

} // namespace

// Not a test of its own: the password manager of the secret copy test. It copies a password
// marked secret and tells on its output each type it is asked for, until ended.
TEST(SecretClipOwner, DISABLED_OffersAPasswordMarkedSecret)
{
    class TellingClip : public QMimeData {
    protected:
        QVariant retrieveData(const QString& type, QMetaType metaType) const override
        {
            std::printf("asked for %s\n", qPrintable(type));
            std::fflush(stdout);
            return QMimeData::retrieveData(type, metaType);
        }
    };
    auto* clip = new TellingClip;
    clip->setData(PasteboardType::passwordManagerHint, "secret");
    clip->setText("correct horse battery staple");
    QGuiApplication::clipboard()->setMimeData(clip);
    QEventLoop().exec();
}

TEST(ClipboardX11, TextCopiedByAnotherProgramIsCaptured)
{
    ClipboardMonitor monitor;
    xclipCopy("  copied by xclip \n");
    ASSERT_TRUE(tickUntil(monitor, 1));
    const ClipEntry entry = monitor.items().first();
    EXPECT_EQ(entry.text, "copied by xclip");
    EXPECT_FALSE(entry.hasImage());
    EXPECT_FALSE(entry.sourceApp.isEmpty());
}

// The running program asks the X server nothing on a timer: the change notice brings the copy.
TEST(ClipboardX11, AStartedMonitorTakesCopiesAsTheyHappenAndNeverItsOwnWrites)
{
    ClipboardMonitor monitor;
    monitor.start();
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    xclipCopy("seen without a poll");
    ASSERT_TRUE(waitUntil([&] { return monitor.items().size() == 1; }, generous));
    EXPECT_EQ(monitor.items().first().text, "seen without a poll");
    std::printf("captured %lld ms after xclip started\n", static_cast<long long>(sinceCopy.elapsed()));

    monitor.copyToPasteboard(textClip("pasted back"), 0.22);
    EXPECT_EQ(xclipPaste(), "pasted back");
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(monitor.items().size(), 1) << "our own write is not taken back";

    xclipCopy("second copy");
    ASSERT_TRUE(waitUntil([&] { return monitor.items().size() == 2; }, generous));
    EXPECT_EQ(monitor.items().first().text, "second copy");
}

TEST(ClipboardX11, PngAndTiffCopiedByAnotherProgramAreCapturedAsPng)
{
    ClipboardMonitor monitor;
    xclipCopy(encodedImage("png", Qt::red, {40, 30}), PasteboardType::png);
    ASSERT_TRUE(tickUntil(monitor, 1));
    xclipCopy(encodedImage("tiff", Qt::blue, {20, 10}), PasteboardType::tiff);
    ASSERT_TRUE(tickUntil(monitor, 2));

    const ClipEntry tiff = monitor.items()[0];
    const ClipEntry png = monitor.items()[1];
    EXPECT_EQ(png.imagePasteboardType, PasteboardType::png);
    EXPECT_EQ(tiff.imagePasteboardType, PasteboardType::tiff);
    const QImage fromPng = decodedImage(*png.imageData, "png");
    const QImage fromTiff = decodedImage(*tiff.imageData, "png");
    EXPECT_EQ(fromPng.size(), QSize(40, 30));
    EXPECT_EQ(fromTiff.size(), QSize(20, 10));
    EXPECT_EQ(fromTiff.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(tiff.displayTitle(), "Image");
}

TEST(ClipboardX11, OwnCopyBackIsNotCapturedAndOtherProgramsPasteIt)
{
    ClipboardMonitor monitor;
    monitor.copyToPasteboard(textClip("pasted back"), 0.22);
    for (int i = 0; i < 5; ++i) {
        monitor.poll();
    }
    EXPECT_EQ(xclipPaste(), "pasted back");
    EXPECT_EQ(xclipPaste("primary"), "pasted back") << "the primary selection carries it too";
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    monitor.poll();
    EXPECT_TRUE(monitor.items().isEmpty());

    const QByteArray png = encodedImage("png", Qt::green, {12, 12});
    const ClipEntry image {QUuid::createUuid(), "with words", png, PasteboardType::png, "App",
        QDateTime::currentDateTimeUtc()};
    monitor.copyToPasteboard(image, 0.22);
    EXPECT_EQ(xclipPaste("clipboard", PasteboardType::png), png);
    EXPECT_EQ(xclipPaste(), "with words");
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    monitor.poll();
    EXPECT_TRUE(monitor.items().isEmpty());
}

TEST(ClipboardX11, AChangeInsideTheCopyBackWindowIsDroppedTheNextOneCaptured)
{
    ClipboardMonitor monitor;
    // A window wide enough for xclip to start inside it on a loaded machine.
    monitor.copyToPasteboard(textClip("ours"), 3.0);
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    waitUntil([] { return false; }, 50);

    const qint64 before = Pasteboard::general().changeCount();
    xclipCopy("racing");
    ASSERT_TRUE(changeArrives(before));
    ASSERT_TRUE(monitor.isInternalCopy()) << "xclip's copy came " << sinceCopy.elapsed() << " ms after ours, past the window";
    monitor.poll();
    EXPECT_TRUE(monitor.items().isEmpty());

    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    monitor.poll();
    EXPECT_TRUE(monitor.items().isEmpty());
    xclipCopy("after the window");
    ASSERT_TRUE(tickUntil(monitor, 1));
    EXPECT_EQ(monitor.items().first().text, "after the window");
}

TEST(ClipboardX11, ABigImageIsConvertedOffTheMainThread)
{
    QImage noise(2600, 2000, QImage::Format_RGB32);
    QRandomGenerator random(4);
    for (int y = 0; y < noise.height(); ++y) {
        random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "png");
    ASSERT_GT(png.size(), 10'000'000);

    ClipboardMonitor monitor;
    const qint64 before = Pasteboard::general().changeCount();
    xclipCopy(png, PasteboardType::png);
    ASSERT_TRUE(changeArrives(before));
    monitor.poll();
    EXPECT_TRUE(monitor.hasPendingCapture()) << "the tick hands the conversion over and returns";
    ASSERT_TRUE(tickUntil(monitor, 1));
    EXPECT_EQ(decodedImage(*monitor.items().first().imageData, "png").size(), noise.size());
}

TEST(ClipboardX11, BrokenImagesAndBlankTextFromAnotherProgramAreSkippedAndBadBytesKept)
{
    ClipboardMonitor monitor;
    const QList<QPair<QByteArray, QString>> skipped {
        {"\x89PNG\r\n\x1a\n this is no image", PasteboardType::png},
        {{}, PasteboardType::png},
        {"GIF89a broken", "image/gif"},
        {" \n\t ", "UTF8_STRING"},
    };
    for (const auto& [bytes, type] : skipped) {
        const qint64 before = Pasteboard::general().changeCount();
        xclipCopy(bytes, type);
        ASSERT_TRUE(changeArrives(before)) << type.toStdString();
        monitor.poll();
        ASSERT_TRUE(waitUntil([&] { return !monitor.hasPendingCapture(); }, generous));
        EXPECT_TRUE(monitor.items().isEmpty()) << type.toStdString();
    }

    xclipCopy("bad \xff\xfe bytes");
    ASSERT_TRUE(tickUntil(monitor, 1));
    EXPECT_TRUE(monitor.items().first().text.startsWith("bad "));
}

// A program that took the clipboard and hangs costs nothing but its clip: the program goes on
// answering while it waits for it, and the next copy is taken.
TEST(ClipboardX11, AProgramThatTakesTheClipboardAndNeverAnswersDoesNotHoldTheProgram)
{
    ASSERT_FALSE(runsAsSilentOwner);
    ClipboardMonitor monitor;
    monitor.start();
    // The longest the event loop goes without turning from now on.
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longestHold = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { longestHold = std::max(longestHold, sinceTurn.restart()); });
    turns.start(20);

    QProcess owner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(silentOwnerVariable, "1");
    owner.setProcessEnvironment(environment);
    const qint64 before = Pasteboard::general().changeCount();
    owner.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(waitUntil([&] { return owner.canReadLine(); }, generous));
    ASSERT_TRUE(changeArrives(before));
    waitUntil([] { return false; }, 6000);
    longestHold = std::max(longestHold, sinceTurn.elapsed());
    EXPECT_LT(longestHold, 2000) << "the silent owner held the program " << longestHold << " ms";
    EXPECT_TRUE(monitor.items().isEmpty());

    xclipCopy("after the silent one");
    EXPECT_TRUE(waitUntil([&] { return monitor.items().size() == 1; }, generous));
    owner.kill();
    owner.waitForFinished();
}

// A program held up (here: stopped) while it is asked for its clip, and answering only after the
// next copy, finds the window it was asked from still there instead of failing on it.
TEST(ClipboardX11, AnOwnerThatAnswersAfterTheNextCopyIsNotHarmed)
{
    ClipboardMonitor monitor;
    QProcess late;
    const qint64 before = Pasteboard::general().changeCount();
    late.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    ASSERT_TRUE(late.waitForStarted(generous));
    late.write("answered late");
    late.closeWriteChannel();
    ASSERT_TRUE(changeArrives(before));
    ::kill(pid_t(late.processId()), SIGSTOP);
    monitor.poll();

    xclipCopy("the next copy");
    ASSERT_TRUE(tickUntil(monitor, 1));
    EXPECT_EQ(monitor.items().first().text, "the next copy");
    ::kill(pid_t(late.processId()), SIGCONT);
    ASSERT_TRUE(late.waitForFinished(generous));
    EXPECT_EQ(late.exitCode(), 0) << late.readAllStandardError().toStdString();
}

// A picture one pixel wide and 120,000 tall (a few hundred bytes of PNG): opening the history
// draws its centre in the card and the whole of it squeezed in the strip, at a cost in memory
// that does not grow with its length.
TEST(ClipboardX11, AnImageOfExtremeProportionsGetsItsThumbnailsAtASmallCost)
{
    QImage stripe(1, 120000, QImage::Format_RGB32);
    for (int y = 0; y < stripe.height(); ++y)
        stripe.setPixel(0, y, y < 40000 ? qRgb(255, 0, 0) : y < 80000 ? qRgb(0, 255, 0)
                                                                      : qRgb(0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    stripe.save(&buffer, "png");
    ASSERT_LT(png.size(), 4000);

    ClipboardMonitor monitor;
    xclipCopy(png, PasteboardType::png);
    ASSERT_TRUE(tickUntil(monitor, 1));

    resetPeak();
    const long residentBefore = kilobytes("VmRSS:");
    ClipboardHistoryPane pane(monitor, {}, {});
    pane.resize(720, 560);
    pane.show();
    ClipboardStripView strip(monitor, {});
    strip.resize(ClipboardStripView::stripWidth, 520);
    strip.show();
    ASSERT_TRUE(waitUntil([&] { return ClipThumbnailCache::shared().hasDecoded(monitor.items().first().id); }, generous));
    const QImage cards = pane.cards()->grab().toImage();
    const QImage rows = strip.list()->grab().toImage();
    EXPECT_LT(kilobytes("VmHWM:") - residentBefore, 50 * 1024) << "peak memory in kB above the resident size before";

    // The card shows the picture's centre, a square of green.
    const QRect card = pane.cards()->itemRect(0);
    const QPoint cardVisual(card.left() + 12 + 22, card.center().y());
    EXPECT_EQ(cards.pixelColor(cardVisual), QColor(0, 255, 0));
    EXPECT_EQ(cards.pixelColor(cardVisual + QPoint(-15, -15)), QColor(0, 255, 0));
    EXPECT_EQ(cards.pixelColor(cardVisual + QPoint(15, 15)), QColor(0, 255, 0));
    // The strip's row shows all of it: red, green and blue from top to bottom.
    const QRect row = strip.list()->itemRect(0);
    const QPoint rowThumbnail(row.left() + 10 + 20, row.center().y());
    EXPECT_EQ(rows.pixelColor(rowThumbnail + QPoint(0, -15)), QColor(255, 0, 0));
    EXPECT_EQ(rows.pixelColor(rowThumbnail), QColor(0, 255, 0));
    EXPECT_EQ(rows.pixelColor(rowThumbnail + QPoint(0, 15)), QColor(0, 0, 255));
}

// Six texts of 40 MB copied one after the other: the history keeps the newest three (each
// holds 80 MB as UTF-16, and a fourth would pass its budget), and the process holds about
// that, also once the strip has searched them all.
TEST(ClipboardX11, LargeTextsKeepTheHistoryAndTheProcessWithinTheBudget)
{
    constexpr qsizetype textBytes = 40'000'000;
    [[maybe_unused]] const long residentBefore = kilobytes("VmRSS:");
    ClipboardMonitor monitor;
    for (int copy = 1; copy <= 6; ++copy) {
        QByteArray text = QByteArray("Copy ") + QByteArray::number(copy) + " ";
        const QByteArray words = "Lorem Ipsum Dolor Sit Amet ";
        while (text.size() < textBytes)
            text += words;
        text.truncate(textBytes);
        text.back() = '.';
        const qint64 before = Pasteboard::general().changeCount();
        xclipCopy(text);
        text = {};
        ASSERT_TRUE(changeArrives(before));
        ASSERT_TRUE(tickUntil(monitor, std::min(copy, 3))) << "copy " << copy;
        ASSERT_TRUE(monitor.items().first().text.startsWith(QStringLiteral("Copy %1 ").arg(copy))) << "copy " << copy;
    }
    qint64 held = 0;
    QStringList kept;
    for (const ClipEntry& entry : monitor.items()) {
        held += entry.heldBytes();
        kept << entry.text.left(6);
    }
    EXPECT_EQ(kept, (QStringList {"Copy 6", "Copy 5", "Copy 4"}));
    EXPECT_EQ(held, 3 * 2 * textBytes);
    EXPECT_LE(held, ClipboardMonitor::historyBudgetBytes);

    ClipboardStripView strip(monitor, {});
    strip.resize(ClipboardStripView::stripWidth, 520);
    strip.show();
    strip.searchField()->setText(QStringLiteral("copy 4 lorem"));
    QCoreApplication::processEvents();
    ASSERT_EQ(strip.list()->entries().size(), 1);
    EXPECT_TRUE(strip.list()->entries().first().text.startsWith(QStringLiteral("Copy 4 ")));
#ifndef __SANITIZE_ADDRESS__
    // (AddressSanitizer holds freed memory back in quarantine: there the process's size tells
    // nothing of what the history keeps.)
    const long grownKilobytes = kilobytes("VmRSS:") - residentBefore;
    EXPECT_LT(grownKilobytes, (ClipboardMonitor::historyBudgetBytes >> 10) + 64 * 1024)
        << "resident memory grown, in kB, beyond the budget and a margin";
#endif
}

// A GTK editor offers its text under UTF8_STRING as it is, and with CRLF line ends under
// text/plain: the clip keeps single line breaks, so pasted back into the editor and saved, the
// file is as it was.
TEST(ClipboardX11, TextCopiedInAGtkEditorKeepsSingleLineBreaksThroughTheHistoryAndBack)
{
    const QString text = "first line\nsecond\n\nfourth";
    GtkEditor editor(text + "\n");
    ASSERT_TRUE(editor.isOpen());
    ClipboardMonitor monitor;
    ASSERT_TRUE(editor.copyAll());
    ASSERT_TRUE(tickUntil(monitor, 1));
    EXPECT_EQ(monitor.items().first().text, text);

    monitor.copyToPasteboard(monitor.items().first(), 0.22);
    EXPECT_EQ(QString::fromUtf8(xclipPaste()), text);
    editor.press({"ctrl+a", "ctrl+v", "ctrl+s"});
    EXPECT_TRUE(waitUntil([&] { return editor.saved() == text; }, generous)) << editor.saved().toStdString();

    // Only CRLF is a line end: a carriage return alone stays in its line.
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    xclipCopy("carriage\rreturn\r\nnext line\r\n", "text/plain;charset=utf-8");
    ASSERT_TRUE(tickUntil(monitor, 2));
    EXPECT_EQ(monitor.items().first().text, "carriage\rreturn\nnext line");
}

// A password manager marks a copied password secret: it is not kept, nor even read, and the
// clips copied before and after it are.
TEST(ClipboardX11, ACopyMarkedSecretIsNeitherKeptNorReadAndEarlierClipsStay)
{
    ClipboardMonitor monitor;
    monitor.start();
    xclipCopy("copied before");
    ASSERT_TRUE(waitUntil([&] { return monitor.items().size() == 1; }, generous));

    QProcess owner;
    owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 before = Pasteboard::general().changeCount();
    owner.start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=SecretClipOwner.DISABLED_OffersAPasswordMarkedSecret"});
    QByteArray told;
    const auto asked = [&] {
        told += owner.readAllStandardOutput();
        QStringList types;
        for (const QByteArray& line : told.split('\n')) {
            if (line.startsWith("asked for ")) {
                types << QString::fromUtf8(line.mid(10));
            }
        }
        return types;
    };
    ASSERT_TRUE(changeArrives(before));
    ASSERT_TRUE(waitUntil([&] { return !asked().isEmpty() && !monitor.hasPendingCapture(); }, generous));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(asked(), QStringList {PasteboardType::passwordManagerHint});
    ASSERT_EQ(monitor.items().size(), 1);
    EXPECT_EQ(monitor.items().first().text, "copied before");

    xclipCopy("copied after");
    ASSERT_TRUE(waitUntil([&] { return monitor.items().size() == 2; }, generous));
    EXPECT_EQ(monitor.items().first().text, "copied after");
    EXPECT_EQ(monitor.items().last().text, "copied before");
    owner.kill();
    owner.waitForFinished();
}
