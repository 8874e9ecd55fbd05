// A real paste under X11: another program's text field or a note of ours has the keyboard, the
// clipboard hot key (pressed by xdotool) opens the strip, and picking a clip pastes it there.
#include "app/AppDelegate.h"
#include "app/DesktopServices.h"
#include "clipboard/ClipEntry.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipboardTestImages.h"
#include "editor/RichTextEditor.h"
#include "editor/StickyTextView.h"
#include "platform/Pasteboard.h"
#include "platform/Popover.h"
#include "platform/RunningApplication.h"
#include "support/TestHome.h"
#include "ui/UserNotice.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;
const char* const targetFileVariable = "NORVELLE_PASTE_TARGET_FILE";

// The other program: this same executable started with targetFileVariable set becomes a
// window with one line edit that writes what it holds to that file, before any test runs.
const bool runsAsPasteTarget = [] {
    const QString file = qEnvironmentVariable(targetFileVariable);
    if (file.isEmpty()) {
        return false;
    }
    static int argc = 1;
    static char name[] = "paste-target";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QLineEdit field;
    field.setWindowTitle("Paste target");
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [file](const QString& text) {
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(text.toUtf8());
            out.commit();
        }
    });
    field.show();
    // Asks for the keyboard as a pager would until it has it, past focus-stealing prevention.
    QTimer activation;
    QObject::connect(&activation, &QTimer::timeout, [&] {
        if (field.isActiveWindow()) {
            activation.stop();
        } else {
            RunningApplication(field.winId(), QCoreApplication::applicationPid(), "").activate();
        }
    });
    activation.start(100);
    QTimer::singleShot(60000, &app, &QApplication::quit);
    std::exit(app.exec());
}();

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool isFrontmost(qint64 pid)
{
    const auto frontmost = RunningApplication::frontmost();
    return frontmost && frontmost->processIdentifier() == pid;
}

// A note has the keyboard, for the window manager as well as for us.
bool aNoteHasTheKeyboard()
{
    return test::waitUntil([] {
        return QApplication::activeWindow() && QApplication::activeWindow()->findChild<RichTextEditor*>()
            && isFrontmost(QCoreApplication::applicationPid());
    },
        waitMs);
}

// The note hot key, pressed as the user does; the note it opens has the keyboard.
bool newNoteTakesTheKeyboard()
{
    return QProcess::execute("xdotool", {"key", "super+shift+n"}) == 0 && aNoteHasTheKeyboard();
}

QString noteText()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (const auto* editor = window->findChild<RichTextEditor*>()) {
            return editor->textView().toPlainText();
        }
    }
    return QString();
}

class PasteTarget {
public:
    explicit PasteTarget(const QString& file)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(targetFileVariable, file);
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(), {});
    }
    ~PasteTarget()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

TEST(PasteIntoAnotherProgram, HotKeyThenPickTypesTheClipIntoTheRememberedField)
{
    ASSERT_FALSE(runsAsPasteTarget);
    const QString out = test::TestHomeListener::home() + "/pasted.txt";
    PasteTarget target(out);
    ASSERT_TRUE(test::waitUntil([&] { return target.pid() > 0 && isFrontmost(target.pid()); }, waitMs))
        << "the text field never got the keyboard";

    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntil([&] { return isFrontmost(target.pid()); }, waitMs));

    ASSERT_EQ(QProcess::execute("xdotool", {"key", "super+shift+v"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover() && app.clipboardPopover()->isVisible(); }, waitMs))
        << "the hot key did not open the strip";
    ASSERT_TRUE(app.pasteTargetApp());
    EXPECT_EQ(app.pasteTargetApp()->processIdentifier(), target.pid());

    const ClipEntry clip {QUuid::createUuid(), "Pasted by Norvelle 42", std::nullopt, std::nullopt, "Test",
        QDateTime::currentDateTimeUtc()};
    app.pasteClip(clip);
    EXPECT_TRUE(test::waitUntil([&] { return readFile(out) == clip.text; }, waitMs))
        << "the field holds \"" << readFile(out).toStdString() << "\"";
    EXPECT_FALSE(app.clipboardPopover()->isVisible());
    app.applicationWillTerminate();
}

// The user writes in a note of ours after having pasted into another program: the strip opened
// over the note pastes into the note, not into the program used before.
TEST(PasteIntoAnotherProgram, AStripOpenedOverANoteOfOursPastesIntoThatNote)
{
    ASSERT_FALSE(runsAsPasteTarget);
    const QString out = test::TestHomeListener::home() + "/pasted.txt";
    PasteTarget target(out);
    ASSERT_TRUE(test::waitUntil([&] { return target.pid() > 0 && isFrontmost(target.pid()); }, waitMs));

    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(test::waitUntil([&] { return isFrontmost(target.pid()); }, waitMs));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "super+shift+v"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover() && app.clipboardPopover()->isVisible(); }, waitMs));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "super+shift+v"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return !app.clipboardPopover()->isVisible(); }, waitMs));

    ASSERT_TRUE(newNoteTakesTheKeyboard()) << "the new note never got the keyboard";
    app.clipboardMonitor().setItems({ClipEntry {QUuid::createUuid(), "Into the note", std::nullopt, std::nullopt,
        "Test", QDateTime::currentDateTimeUtc()}});

    ASSERT_EQ(QProcess::execute("xdotool", {"key", "super+shift+v"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover()->isVisible(); }, waitMs));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);

    EXPECT_TRUE(test::waitUntil([&] { return noteText() == "Into the note"; }, waitMs))
        << "the note holds \"" << noteText().toStdString() << "\"";
    EXPECT_EQ(readFile(out), "") << "the clip went to the program used before";
    app.applicationWillTerminate();
}

// An image clip picked in the strip over a note is pasted by a Ctrl+V while the program holds
// that clip itself: the note says it can't take it, as for an image another program copied, and
// says so again at the user's own Ctrl+V.
TEST(PasteIntoAnotherProgram, AnImageClipPickedOverANoteIsRefusedWithAWord)
{
    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(newNoteTakesTheKeyboard());
    app.clipboardMonitor().setItems({ClipEntry {QUuid::createUuid(), "", test::encodedImage("png"),
        PasteboardType::png, "Test", QDateTime::currentDateTimeUtc()}});

    ASSERT_EQ(QProcess::execute("xdotool", {"key", "super+shift+v"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover() && app.clipboardPopover()->isVisible(); }, waitMs));
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    const auto noticeShown = [] {
        return test::waitUntil([] {
            const QMessageBox* notice = UserNotice::showing(StickyTextView::imagePasteTopic);
            return notice && notice->isVisible();
        },
            waitMs);
    };
    ASSERT_TRUE(noticeShown()) << "the paste from the strip said nothing";
    UserNotice::showing(StickyTextView::imagePasteTopic)->close();
    ASSERT_TRUE(aNoteHasTheKeyboard()) << "the closed notice did not give the keyboard back to the note";
    // The user's hand comes back to the keyboard once the strip's paste has let go of its keys.
    ASSERT_TRUE(test::waitUntil([] {
        return !UserNotice::showing(StickyTextView::imagePasteTopic)
            && QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier;
    },
        waitMs));

    ASSERT_EQ(QProcess::execute("xdotool", {"key", "ctrl+v"}), 0);
    EXPECT_TRUE(noticeShown()) << "the user's own paste said nothing";
    EXPECT_EQ(noteText(), "");
    app.applicationWillTerminate();
}
