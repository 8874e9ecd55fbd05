// The monitor over the clipboard of a real Wayland session (Norvelle's windows on XWayland), with
// wl-copy, wl-paste and a native GTK editor as the other programs. The same cases hold on every
// compositor: over data-control where it offers that, else over X. wl-copy and the editor need the
// seat to have a keyboard (a virtual one where the compositor has no other).
#include "clipboard/ClipboardMonitor.h"
#include "platform/DataControlPasteboard.h"
#include "platform/Pasteboard.h"
#include "support/KeyboardLayout.h"
#include "support/LogCapture.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"
#include "support/TextEditorProgram.h"
#include "support/WaylandSession.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace norvelle;
using namespace norvelle::test;

namespace {

constexpr int generous = 20000;

QByteArray wlPaste(const QStringList& options = {})
{
    return runProgram("wl-paste", QStringList {"--no-newline"} + options);
}

// The longest the event loop went without turning while it lives.
class LoopHold {
public:
    LoopHold()
    {
        m_sinceTurn.start();
        QObject::connect(&m_turns, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_sinceTurn.restart()); });
        m_turns.start(20);
    }
    qint64 longestMs() const { return std::max(m_longest, m_sinceTurn.elapsed()); }

private:
    QElapsedTimer m_sinceTurn;
    qint64 m_longest = 0;
    QTimer m_turns;
};

// Whether the history's newest clip is `text`. Other clips may come before it: a compositor that
// keeps the clipboard of a program that ended puts that program's clip back.
bool newestIs(const ClipboardMonitor& monitor, const QString& text)
{
    return !monitor.items().isEmpty() && monitor.items().first().text == text;
}

// Gives the seat a keyboard where the headless compositor has none (mutter): native programs can
// take the clipboard only with one. A remote desktop session of its own, kept while this lives.
class SeatKeyboard {
public:
    SeatKeyboard()
    {
        if (testCompositor() != "mutter") {
            return;
        }
        static const char* const script = R"(
import dbus, sys, time
bus = dbus.SessionBus()
name = 'org.gnome.Mutter.RemoteDesktop'
desktop = bus.get_object(name, '/org/gnome/Mutter/RemoteDesktop')
path = desktop.CreateSession(dbus_interface=name)
session = dbus.Interface(bus.get_object(name, path), name + '.Session')
session.Start()
session.NotifyKeyboardKeysym(0xffe1, True)
session.NotifyKeyboardKeysym(0xffe1, False)
print('ready', flush=True)
time.sleep(3600)
)";
        m_process.start("/usr/bin/python3", {"-c", script});
        waitUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, generous);
    }
    ~SeatKeyboard()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

class ClipboardWayland : public testing::Test {
    SeatKeyboard m_keyboard;
};

ClipEntry textClip(const QString& text)
{
    return {QUuid::createUuid(), text, std::nullopt, std::nullopt, "App", QDateTime::currentDateTimeUtc()};
}

// A GTK editor as a native Wayland window, with its own file; it copies its text through its own
// Select All and Copy actions (reached over its session bus), after a key from a virtual keyboard
// has given it the input serial a native program needs to take the clipboard.
class NativeGtkEditor {
public:
    explicit NativeGtkEditor(const QString& text)
        : m_text(text)
    {
        m_keyboard.start("wtype", {"-s", "600000"});
        startTextEditor(m_process, text, GtkDisplay::wayland);
    }
    ~NativeGtkEditor()
    {
        for (QProcess* process : {&m_process, &m_keyboard}) {
            process->kill();
            process->waitForFinished();
        }
    }
    bool activate(const QString& action)
    {
        QProcess call;
        call.start("gdbus", {"call", "--session", "--dest", "org.xfce.mousepad", "--object-path", "/org/xfce/mousepad/window/1", "--method", "org.gtk.Actions.Activate", action, "[]", "{}"});
        return call.waitForFinished(generous) && call.exitCode() == 0;
    }
    // Selects all of its text and copies it, once its window is up.
    bool copyAll()
    {
        const bool selected = waitUntil([&] {
            runProgram("wtype", {"-k", "Shift_L"});
            return activate("edit.select-all") && QString::fromUtf8(wlPaste({"--primary"})) == m_text;
        },
            generous);
        return selected && activate("edit.copy");
    }

private:
    QString m_text;
    QProcess m_keyboard;
    QProcess m_process;
};

bool usesDataControl()
{
    return dynamic_cast<DataControlPasteboard*>(&Pasteboard::general());
}

// The log line saying which way the clipboard is followed, written once, when the program first
// reaches the clipboard: before any test, whichever runs first.
class FirstReachOfTheClipboard : public testing::Environment {
public:
    void SetUp() override
    {
        LogCapture log;
        Pasteboard::general();
        wayLines() = log.messages().filter("The clipboard history follows the clipboard through");
    }
    static QStringList& wayLines()
    {
        static QStringList lines;
        return lines;
    }
};
testing::Environment* const firstReach = testing::AddGlobalTestEnvironment(new FirstReachOfTheClipboard);

} // namespace

// Not a test of its own: a native password manager. It copies a password marked secret through
// the compositor and stays until ended (WAYLAND_DEBUG tells on its error output what is asked).
TEST(SecretNativeClipOwner, DISABLED_OffersAPasswordMarkedSecret)
{
    PasteboardContents contents;
    contents.data.append({PasteboardType::passwordManagerHint, "secret"});
    contents.string = "correct horse battery staple";
    Pasteboard::general().write(contents);
    std::printf("owning\n");
    std::fflush(stdout);
    QEventLoop().exec();
}

// Copied in a native program while no window of ours has focus, text comes into the history as
// it was copied: line breaks and all, non-ASCII letters and all.
TEST_F(ClipboardWayland, ANativeCopyIsInTheHistoryWithItsTextExact)
{
    ClipboardMonitor monitor;
    monitor.start();
    const QStringList way = FirstReachOfTheClipboard::wayLines();
    ASSERT_EQ(way.size(), 1) << "a log line says which way is used";
    std::printf("%s\n", qPrintable(way.first()));
    EXPECT_EQ(way.first().contains("data-control"), usesDataControl());

    const QString text = QString::fromUtf8("first line\nsecönd ✓ ëñ 漢字\n\n\tfourth");
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    copyInNativeProgram(("  " + text + "\n").toUtf8());
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, text); }, generous)) << monitor.items().value(0).text.toStdString();
    std::printf("captured %lld ms after wl-copy started\n", static_cast<long long>(sinceCopy.elapsed()));

    copyInNativeProgram("second\r\nline", {"--type", "text/plain;charset=utf-8"});
    EXPECT_TRUE(waitUntil([&] { return newestIs(monitor, "second\nline"); }, generous)) << monitor.items().value(0).text.toStdString();
}

// A GTK editor running as a native window copies its selection: the clip is its text exactly.
TEST_F(ClipboardWayland, TextCopiedInANativeGtkEditorIsInTheHistoryExactly)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "the editor's actions are reached over a session bus";
    }
    ClipboardMonitor monitor;
    monitor.start();
    const QString text = QString::fromUtf8("first line\nsecönd ✓\n\nfourth");
    NativeGtkEditor editor(text);
    ASSERT_TRUE(editor.copyAll());
    EXPECT_TRUE(waitUntil([&] { return newestIs(monitor, text); }, generous)) << monitor.items().value(0).text.toStdString();
    std::printf("the editor offers %s\n", wlPaste({"--list-types"}).replace('\n', ' ').constData());
}

// Picking a clip puts it on the clipboard for native programs (and on the primary selection),
// and the history does not take it in again; the next native copy is taken.
TEST_F(ClipboardWayland, OwnCopyBackIsPastedByNativeProgramsAndNotTakenAgain)
{
    ClipboardMonitor monitor;
    monitor.start();
    copyInNativeProgram("copied natively");
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, "copied natively"); }, generous));
    const qsizetype clips = monitor.items().size();

    monitor.copyToPasteboard(textClip(QString::fromUtf8("picked ✓\nclip")), 0.22);
    EXPECT_EQ(QString::fromUtf8(wlPaste()), QString::fromUtf8("picked ✓\nclip"));
    EXPECT_EQ(QString::fromUtf8(wlPaste({"--type", "UTF8_STRING"})), QString::fromUtf8("picked ✓\nclip"));
    ASSERT_TRUE(waitUntil([&] { return !monitor.isInternalCopy(); }, generous));
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(monitor.items().size(), clips) << "our own write is not taken back";
    EXPECT_TRUE(newestIs(monitor, "copied natively"));

    copyInNativeProgram("copied after");
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, "copied after"); }, generous));
    EXPECT_EQ(monitor.items().size(), clips + 1);
}

// Our clip is served while the program's main thread is held (as it is while one of our windows
// waits on the X clipboard): a native program reading it gets it whole meanwhile.
TEST_F(ClipboardWayland, OurClipIsServedWhileTheMainThreadIsHeld)
{
    if (!usesDataControl()) {
        GTEST_SKIP() << "without data-control our X windows serve the clipboard, on the main thread as in ClipboardX11";
    }
    ClipboardMonitor monitor;
    monitor.start();
    const QString text = QString::fromUtf8("served ✓ while busy\n") + QString(200'000, u'x');
    monitor.copyToPasteboard(textClip(text), 0.22);

    QProcess reader;
    reader.start("wl-paste", {"--no-newline"});
    ASSERT_TRUE(reader.waitForFinished(generous)) << "the clip was not served while the main thread waited";
    EXPECT_TRUE(QString::fromUtf8(reader.readAllStandardOutput()) == text) << "the clip came changed";
}

// A copy made in one of our own windows (a note's text, through Qt's X clipboard) reaches native
// programs, and the history takes it once, as it does in an X session.
TEST_F(ClipboardWayland, ACopyFromOurOwnWindowsReachesNativeProgramsAndIsKeptOnce)
{
    ClipboardMonitor monitor;
    monitor.start();
    QTextEdit note;
    note.setPlainText(QString::fromUtf8("from a note ✓"));
    note.show();
    // As a click would: the window manager makes it its active window, which XWayland's copies need.
    runProgram("xdotool", {"windowactivate", "--sync", QString::number(note.winId())});
    ASSERT_TRUE(waitUntil([&] { return note.isActiveWindow(); }, generous));
    // Copied with the user's keys: the X selection is taken at the time of their key press, which
    // no selection the compositor has seen since comes after. XWayland's keys are those of the
    // last keyboard that typed, which may be a virtual one with a few keys: the user's has them all.
    const KeyboardLayout wholeKeyboard("us");
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "ctrl+a", "ctrl+c"}), 0);
    EXPECT_TRUE(waitUntil([&] { return QString::fromUtf8(wlPaste()) == QString::fromUtf8("from a note ✓"); }, generous));
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, QString::fromUtf8("from a note ✓")) && !monitor.hasPendingCapture(); }, generous));
    const qsizetype clips = monitor.items().size();

    copyInNativeProgram("native after it");
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, "native after it"); }, generous));
    EXPECT_EQ(monitor.items().size(), clips + 1) << "the note's copy was kept once";
}

// A password manager marks its copy secret: it is not kept, nor its text even asked for, and
// the clips around it are kept.
TEST_F(ClipboardWayland, ANativeCopyMarkedSecretIsNeitherKeptNorRead)
{
    if (!usesDataControl()) {
        GTEST_SKIP() << "without data-control the password manager is an X program, as in ClipboardX11";
    }
    ClipboardMonitor monitor;
    monitor.start();
    copyInNativeProgram("copied before");
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, "copied before"); }, generous));
    const qsizetype clips = monitor.items().size();

    QProcess owner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DEBUG", "1");
    owner.setProcessEnvironment(environment);
    owner.start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=SecretNativeClipOwner.DISABLED_OffersAPasswordMarkedSecret"});
    QByteArray told;
    const auto asked = [&] {
        told += owner.readAllStandardError();
        QStringList types;
        for (const QByteArray& line : told.split('\n')) {
            const qsizetype send = line.indexOf("_source_v1@");
            const qsizetype quote = line.indexOf(".send(\"");
            if (send >= 0 && quote > send) {
                types << QString::fromUtf8(line.mid(quote + 7, line.indexOf('"', quote + 7) - quote - 7));
            }
        }
        return types;
    };
    ASSERT_TRUE(waitUntil([&] { return owner.canReadLine(); }, generous));
    ASSERT_TRUE(waitUntil([&] { return !asked().isEmpty() && !monitor.hasPendingCapture(); }, generous));
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(asked(), QStringList {PasteboardType::passwordManagerHint});
    EXPECT_EQ(monitor.items().size(), clips);
    EXPECT_TRUE(newestIs(monitor, "copied before"));

    copyInNativeProgram("copied after");
    ASSERT_TRUE(waitUntil([&] { return newestIs(monitor, "copied after"); }, generous));
    EXPECT_EQ(monitor.items().size(), clips + 1);
    owner.kill();
    owner.waitForFinished();
}

// A 10 MB clip copied natively comes in without holding the program; pasted back, it reaches a
// native program whole, and a reader that goes away halfway harms nothing.
TEST_F(ClipboardWayland, ATenMegabyteClipNeitherStallsNorCrashes)
{
    QByteArray big(10 << 20, 'x');
    for (qsizetype i = 0; i < big.size(); i += 97) {
        big[i] = '\n';
    }
    big.prepend("big ");
    big.append(" end");
    ClipboardMonitor monitor;
    monitor.start();
    LoopHold hold;
    QProcess copy;
    copy.start("wl-copy", {});
    copy.write(big);
    copy.closeWriteChannel();
    ASSERT_TRUE(waitUntil([&] { return !monitor.items().isEmpty() && monitor.items().first().text.startsWith("big "); }, generous));
    EXPECT_EQ(monitor.items().first().text.size(), big.size());
    EXPECT_LT(hold.longestMs(), 2000) << "taking the clip held the program " << hold.longestMs() << " ms";

    monitor.copyToPasteboard(monitor.items().first(), 0.22);
    LoopHold pasting;
    EXPECT_EQ(wlPaste().size(), big.size());
    QProcess halfway;
    halfway.start("sh", {"-c", "wl-paste | head -c 1000 > /dev/null"});
    ASSERT_TRUE(halfway.waitForStarted(generous));
    EXPECT_TRUE(waitUntil([&] { return halfway.state() == QProcess::NotRunning; }, generous));
    waitUntil([] { return false; }, 500);
    EXPECT_LT(pasting.longestMs(), 2000) << "serving the clip held the program " << pasting.longestMs() << " ms";
    EXPECT_EQ(wlPaste().size(), big.size()) << "still served after a reader went away";
}
