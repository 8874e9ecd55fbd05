// Paste-back in a Wayland session: the strip opened over a native program's window types the
// clip into it, whatever X window an earlier strip was opened over and whatever windows of ours
// are open; where the session offers no way to type there, the clip waits on the clipboard and
// the user is told to press Ctrl+V.
#include "app/AppDelegate.h"
#include "app/DesktopServices.h"
#include "clipboard/ClipEntry.h"
#include "clipboard/ClipboardMonitor.h"
#include "platform/FakeInputKeyboard.h"
#include "platform/Pasteboard.h"
#include "platform/Popover.h"
#include "platform/RunningApplication.h"
#include "platform/VirtualKeyboard.h"
#include "platform/WaylandConnection.h"
#include "platform/WaylandKeystrokeSynthesizer.h"
#include "support/KeymapChange.h"
#include "support/LogCapture.h"
#include "support/NativeTextWindow.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"
#include "support/TextFieldProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

bool sessionTypesIntoNativeWindows()
{
    WaylandConnection* connection = WaylandConnection::session();
    return VirtualKeyboard::offeredBy(connection) || FakeInputKeyboard::offeredBy(connection);
}

// The shown notice telling the user to paste, for the reason `why` names (any, when empty).
QMessageBox* pasteByHandNotice(const QString& why = {})
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible() && box->text().contains("Ctrl+V") && box->informativeText().contains(why)) {
            return box;
        }
    }
    return nullptr;
}

ClipEntry clip(const QString& text)
{
    return {QUuid::createUuid(), text, std::nullopt, std::nullopt, "Test", QDateTime::currentDateTimeUtc()};
}

// Keys from the compositor reach an X window through the input focus its window manager gives it
// (a popup's own grab of the X keyboard does not bring them there).
bool hasTheSessionsKeyboard(const QWidget& window)
{
    return test::runProgram("xdotool", {"getwindowfocus"}).trimmed() == QByteArray::number(window.winId());
}

// Opens the strip as the hot key does and picks its first clip with Return. The user's Return
// reaches the strip only once the compositor has given it the keyboard.
void pickFirstClipWithReturn(AppDelegate& app)
{
    app.runShortcutAction(NorvelleShortcutAction::clipboardHistory);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover() && app.clipboardPopover()->isVisible(); }, waitMs))
        << "the strip did not open";
    ASSERT_TRUE(test::waitUntil([&] { return hasTheSessionsKeyboard(*app.clipboardPopover()); }, waitMs))
        << "the compositor left the keyboard with the native window; the strip opened as "
        << (app.clipboardPopover()->windowType() == Qt::Popup ? "a popup" : "a managed window");
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    ASSERT_TRUE(test::waitUntil([&] { return !app.clipboardPopover()->isVisible(); }, waitMs)) << "Return did not pick";
}

// A window of ours the user left open: a sticky, or the workspace (opened at launch where there
// is no tray).
enum class OurWindow { sticky,
    workspace };

std::string nameOf(const testing::TestParamInfo<OurWindow>& info)
{
    return info.param == OurWindow::sticky ? "Sticky" : "Workspace";
}

// Whether the window showed.
bool openOurWindow(AppDelegate& app, OurWindow which)
{
    if (which == OurWindow::sticky) {
        app.createNewSticky(QString());
    } else {
        app.openMainWindow();
    }
    return test::waitUntil(
        [&] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* window) {
                return window->isVisible() && window != app.clipboardPopover();
            });
        },
        waitMs);
}

class PasteWithOurWindowOpen : public testing::TestWithParam<OurWindow> {
};

class TypeWithOurWindowOpen : public PasteWithOurWindowOpen {
protected:
    void SetUp() override
    {
        if (!sessionTypesIntoNativeWindows()) {
            GTEST_SKIP() << "this session offers no way to type into native windows";
        }
        test::giveTheSeatAKeyboard();
    }
};

} // namespace

// The compositor gives the keyboard to some window as the strip closes: never to ours, so the
// clip goes where the keyboard was, and the next strip opens over that window again.
TEST_P(TypeWithOurWindowOpen, TheClipGoesIntoTheNativeWindowTheStripOpenedOverTwiceInARow)
{
    test::LogCapture logs;
    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(openOurWindow(app, GetParam()));
    test::NativeTextWindow field;
    ASSERT_TRUE(field.waitUntilFocused()) << "the native window never got the keyboard";

    app.clipboardMonitor().setItems({clip("first,")});
    pickFirstClipWithReturn(app);
    ASSERT_TRUE(test::waitUntil([&] { return field.text() == "first,"; }, waitMs))
        << "the native field holds \"" << field.text().toStdString() << "\"\n"
        << logs.messages().join("\n").toStdString();
    EXPECT_FALSE(RunningApplication::frontmost()) << "an X window has the keyboard after the strip closed";

    app.clipboardMonitor().setItems({clip("second")});
    pickFirstClipWithReturn(app);
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "first,second"; }, waitMs))
        << "the native field holds \"" << field.text().toStdString() << "\"\n"
        << logs.messages().join("\n").toStdString();
    EXPECT_FALSE(pasteByHandNotice());
    EXPECT_EQ(logs.messages().filter("Paste-back goes to a native Wayland window, through").size(), 2)
        << logs.messages().join("\n").toStdString();
    app.applicationWillTerminate();
}

// However the session types, the program the clip is for has the keyboard again once the strip
// closes (for the chord, or for the user's Ctrl+V), and the next strip opens over it again.
TEST_P(PasteWithOurWindowOpen, AfterAPickTheNativeWindowHasTheKeyboardAndTheNextStripOpensOverIt)
{
    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(openOurWindow(app, GetParam()));
    test::TextFieldProgram field(test::TestHomeListener::home(), test::TextFieldProgram::Display::wayland);
    ASSERT_TRUE(test::waitUntil([&] { return field.hasKeyboard() && !RunningApplication::frontmost(); }, waitMs))
        << "the native window never got the keyboard";

    for (const QString& text : {"first", "second"}) {
        app.clipboardMonitor().setItems({clip(text)});
        pickFirstClipWithReturn(app);
        EXPECT_TRUE(test::waitUntil([&] { return field.hasKeyboard(); }, waitMs))
            << "the native window did not get the keyboard back after picking " << text.toStdString();
        EXPECT_FALSE(RunningApplication::frontmost()) << "an X window has the keyboard after the strip closed";
    }
    app.applicationWillTerminate();
}

INSTANTIATE_TEST_SUITE_P(PasteIntoNativeProgramWayland, PasteWithOurWindowOpen,
    testing::Values(OurWindow::sticky, OurWindow::workspace), nameOf);
INSTANTIATE_TEST_SUITE_P(PasteIntoNativeProgramWayland, TypeWithOurWindowOpen,
    testing::Values(OurWindow::sticky, OurWindow::workspace), nameOf);

// Another program's X window had the keyboard when the strip last opened; now a native one has it.
TEST(PasteIntoNativeProgramWayland, AStripOpenedOverANativeWindowTypesTheClipThereNotIntoTheLastXWindow)
{
    if (!sessionTypesIntoNativeWindows()) {
        GTEST_SKIP() << "this session offers no way to type into native windows";
    }
    test::LogCapture logs;
    test::giveTheSeatAKeyboard();
    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    test::TextFieldProgram xField(test::TestHomeListener::home(), test::TextFieldProgram::Display::xwayland);
    ASSERT_TRUE(test::waitUntil([&] { return xField.hasKeyboard() && RunningApplication::frontmost(); }, waitMs))
        << "the X window never got the keyboard";
    app.runShortcutAction(NorvelleShortcutAction::clipboardHistory);
    ASSERT_TRUE(test::waitUntil([&] { return app.clipboardPopover() && app.clipboardPopover()->isVisible(); }, waitMs));
    ASSERT_TRUE(app.pasteTargetApp());
    app.closeClipboardPopover();

    test::NativeTextWindow field;
    ASSERT_TRUE(field.waitUntilFocused()) << "the native window never got the keyboard";
    app.clipboardMonitor().setItems({clip("Typed into the native window")});
    pickFirstClipWithReturn(app);

    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "Typed into the native window"; }, waitMs))
        << "the native field holds \"" << field.text().toStdString() << "\"";
    EXPECT_EQ(xField.text(), "") << "the clip went to the X window the earlier strip was opened over";
    EXPECT_FALSE(pasteByHandNotice());
    EXPECT_EQ(logs.messages().filter("Paste-back goes to a native Wayland window, through").size(), 1)
        << logs.messages().join("\n").toStdString();
    app.applicationWillTerminate();
}

TEST(PasteIntoNativeProgramWayland, WithNoWayToTypeTheClipWaitsOnTheClipboardAndTheUserIsToldOnce)
{
    if (sessionTypesIntoNativeWindows()) {
        GTEST_SKIP() << "this session can type into native windows";
    }
    AppDelegate app(test::desktopServices());
    app.applicationDidFinishLaunching();
    test::TextFieldProgram field(test::TestHomeListener::home(), test::TextFieldProgram::Display::wayland);
    ASSERT_TRUE(test::waitUntil([&] { return field.hasKeyboard(); }, waitMs)) << "the native window never got the keyboard";

    app.clipboardMonitor().setItems({clip("Paste me by hand")});
    pickFirstClipWithReturn(app);
    ASSERT_TRUE(test::waitUntil([] { return pasteByHandNotice() != nullptr; }, waitMs)) << "no notice";
    EXPECT_EQ(Pasteboard::general().string(), "Paste me by hand");
    EXPECT_EQ(field.text(), "");

    // Once a run: the second pick puts its clip on the clipboard without a second notice.
    pasteByHandNotice()->close();
    ASSERT_TRUE(test::waitUntil([&] { return field.hasKeyboard(); }, waitMs));
    app.clipboardMonitor().setItems({clip("And me too")});
    pickFirstClipWithReturn(app);
    EXPECT_TRUE(test::waitUntil([] { return Pasteboard::general().string() == "And me too"; }, waitMs));
    EXPECT_FALSE(test::waitUntil([] { return pasteByHandNotice() != nullptr; }, 1000));
    app.applicationWillTerminate();
}

// A typing tool left Xwayland a keymap without Insert: the chord cannot be typed into the X
// window the strip opened over, and the user is told to paste, as where nothing can type.
TEST(PasteIntoNativeProgramWayland, WithNoInsertKeyLeftInXwaylandTheUserIsToldToPasteByHand)
{
    // Keystrokes of a run of their own: the notice is given once a run.
    WaylandKeystrokeSynthesizer keystrokes(WaylandConnection::session());
    AppServices services = test::desktopServices();
    services.keystrokes = &keystrokes;
    AppDelegate app(services);
    app.applicationDidFinishLaunching();
    test::TextFieldProgram xField(test::TestHomeListener::home(), test::TextFieldProgram::Display::xwayland);
    ASSERT_TRUE(test::waitUntil([&] { return xField.hasKeyboard() && RunningApplication::frontmost(); }, waitMs))
        << "the X window never got the keyboard";
    test::KeymapChange keymap;
    ASSERT_TRUE(keymap.removeKeysym(XK_Insert));

    app.clipboardMonitor().setItems({clip("Paste me with Ctrl+V")});
    pickFirstClipWithReturn(app);
    const auto notice = [] { return pasteByHandNotice("no Shift or Insert"); };
    ASSERT_TRUE(test::waitUntil([&] { return notice() != nullptr; }, waitMs)) << "the user was told nothing";
    EXPECT_EQ(Pasteboard::general().string(), "Paste me with Ctrl+V");
    EXPECT_EQ(xField.text(), "");
    delete notice();
    app.applicationWillTerminate();
}
