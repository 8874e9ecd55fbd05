// The paste keystroke through XTest on the test's X server, into a text field of our own and into
// a terminal.
#include "platform/KeystrokeSynthesizer.h"
#include "platform/RunningApplication.h"
#include "support/KeymapChange.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace norvelle;
using namespace norvelle::test;

namespace {

constexpr int waitMs = 20000;

void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

class FocusedField : public testing::Test {
protected:
    void SetUp() override
    {
        field.setWindowTitle("Keystroke target");
        field.show();
        // Asked for as a pager would, which the window manager's focus-stealing rules let through.
        const RunningApplication self(field.winId(), QCoreApplication::applicationPid(), "");
        ASSERT_TRUE(test::waitUntil([&] {
            self.activate();
            return field.hasFocus() && QApplication::activeWindow() == &field;
        },
            waitMs));
        QApplication::clipboard()->setText("typed by XTest");
    }

    QLineEdit field;
    KeystrokeSynthesizer synthesizer;
};

} // namespace

TEST_F(FocusedField, XTestIsThereAndTheChordPastesTheClipboard)
{
    ASSERT_TRUE(synthesizer.isTrusted());
    synthesizer.postPaste();
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "typed by XTest"; }, waitMs));
    // No key is left held down.
    EXPECT_TRUE(test::waitUntil([&] { return !synthesizer.modifiersHeld(); }, waitMs));
}

TEST_F(FocusedField, ChordWaitsUntilTheHotKeysModifiersAreReleased)
{
    xdotool({"keydown", "ctrl"});
    ASSERT_TRUE(test::waitUntil([&] { return synthesizer.modifiersHeld(); }, waitMs));
    synthesizer.postPaste();
    // Sent now it would be Ctrl+Shift+Insert, which pastes nothing.
    test::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(field.text().isEmpty());
    xdotool({"keyup", "ctrl"});
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "typed by XTest"; }, waitMs));
    EXPECT_TRUE(test::waitUntil([&] { return !synthesizer.modifiersHeld(); }, waitMs));
}

// The chord into a terminal, a program of its own, after Insert moved to another key: as when
// Xwayland takes the keymap of a virtual keyboard that typed into a native window.
TEST(KeystrokeSynthesizerKeymapX11, ChordPastesIntoATerminalAfterInsertMovedToAnotherKey)
{
    const QString typed = TestHomeListener::home() + "/typed.txt";
    QProcess terminal;
    // Shift+Insert pastes the clipboard, not the primary selection.
    terminal.start("xterm", {"-xrm", "XTerm*selectToClipboard: true", "-e", "sh", "-c", "cat > '" + typed + "'"});
    ASSERT_TRUE(terminal.waitForStarted(waitMs));
    const QString window = QString::fromUtf8(runProgram("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(terminal.processId())}))
                               .split('\n')
                               .first();
    ASSERT_FALSE(window.isEmpty());

    KeystrokeSynthesizer synthesizer;
    // Reads the keymap, as the run's earlier pastes did.
    ASSERT_FALSE(synthesizer.modifiersHeld());
    KeymapChange keymap;
    ASSERT_TRUE(keymap.moveKeysym(XK_Insert, 250));

    QApplication::clipboard()->setText("pasted after the keymap changed\n");
    xdotool({"windowactivate", "--sync", window});
    synthesizer.postPaste();
    const auto pasted = [&] {
        QFile file(typed);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("pasted after the keymap changed");
    };
    EXPECT_TRUE(test::waitUntil(pasted, waitMs));
    terminal.kill();
    terminal.waitForFinished();
    // The window manager lets go of the gone window a moment later; the next program's window
    // must not be taken for it.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const auto frontmost = RunningApplication::frontmost();
            return !frontmost || frontmost->window() != window.toULong();
        },
        waitMs));
}

// A keymap a typing tool left without Insert: nothing can be typed, and the user is told so
// rather than left waiting for a paste that never comes.
TEST_F(FocusedField, WithNoInsertKeyTheUserIsToldToPasteByHand)
{
    ASSERT_FALSE(synthesizer.modifiersHeld());
    KeymapChange keymap;
    ASSERT_TRUE(keymap.removeKeysym(XK_Insert));

    synthesizer.postPaste();
    const auto notice = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box && box->isVisible() && box->informativeText().contains("no Shift or Insert")) {
                return box;
            }
        }
        return static_cast<QMessageBox*>(nullptr);
    };
    ASSERT_TRUE(test::waitUntil([&] { return notice() != nullptr; }, waitMs)) << "the user was told nothing";
    EXPECT_TRUE(field.text().isEmpty());
    delete notice();
}
