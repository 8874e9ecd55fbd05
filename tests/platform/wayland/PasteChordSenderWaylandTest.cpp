// The paste chord typed into a native Wayland window, through the compositor's own way: the
// virtual keyboard on sway, KWin's fake input on KWin. The window pastes the Wayland clipboard.
#include "platform/FakeInputKeyboard.h"
#include "platform/VirtualKeyboard.h"
#include "platform/WaylandConnection.h"
#include "support/NativeTextWindow.h"
#include "support/TestHome.h"
#include "support/TextFieldProgram.h"
#include "support/WaylandSession.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

// The way the session's compositor offers, as the chooser would take it.
std::unique_ptr<PasteChordSender> compositorSender()
{
    WaylandConnection* connection = WaylandConnection::session();
    if (!connection) {
        return nullptr;
    }
    if (std::unique_ptr<PasteChordSender> keyboard = VirtualKeyboard::offeredBy(connection)) {
        return keyboard;
    }
    return FakeInputKeyboard::offeredBy(connection);
}

// Types the chord and waits for the sender's word.
bool typeChord(PasteChordSender& sender)
{
    std::optional<bool> typed;
    sender.sendPasteChord([&](bool done) { typed = done; });
    return test::waitUntil([&] { return typed.has_value(); }, waitMs) && *typed;
}

} // namespace

TEST(PasteChordSenderWayland, TheChordPastesTheClipboardIntoTheNativeWindowEachTime)
{
    const QByteArray compositor = qgetenv("NORVELLE_TEST_COMPOSITOR");
    std::unique_ptr<PasteChordSender> sender = compositorSender();
    if (compositor == "mutter") {
        EXPECT_FALSE(sender) << "mutter offers neither the virtual keyboard nor fake input";
        return;
    }
    ASSERT_TRUE(sender) << "the " << compositor.constData() << " session offers no way to type";
    EXPECT_TRUE(sender->name().contains(compositor == "sway" ? "zwp_virtual_keyboard_v1" : "org_kde_kwin_fake_input"))
        << sender->name().toStdString();

    test::giveTheSeatAKeyboard();
    test::NativeTextWindow field;
    ASSERT_TRUE(field.waitUntilFocused()) << "the native window never got the keyboard";

    test::copyInNativeProgram("Pasted into Wayland 42");
    ASSERT_TRUE(typeChord(*sender));
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "Pasted into Wayland 42"; }, waitMs))
        << "the field holds \"" << field.text().toStdString() << "\"";

    // The keyboard made for the first chord types the second.
    test::copyInNativeProgram(" and again");
    ASSERT_TRUE(typeChord(*sender));
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "Pasted into Wayland 42 and again"; }, waitMs))
        << "the field holds \"" << field.text().toStdString() << "\"";
}

// A typing tool still on the seat gives it a keymap of its own, with none of the chord's keys.
TEST(PasteChordSenderWayland, TheChordStillPastesAfterATypingToolTyped)
{
    if (qgetenv("NORVELLE_TEST_COMPOSITOR") != "sway") {
        GTEST_SKIP() << "wtype types only through the virtual keyboard of wlroots compositors";
    }
    std::unique_ptr<PasteChordSender> sender = compositorSender();
    ASSERT_TRUE(sender);
    test::giveTheSeatAKeyboard();
    test::NativeTextWindow field;
    ASSERT_TRUE(field.waitUntilFocused()) << "the native window never got the keyboard";
    QProcess typingTool;
    typingTool.start("wtype", {"typed ", "-s", "60000"});
    ASSERT_TRUE(test::waitUntil([&] { return field.text() == "typed "; }, waitMs)) << field.text().toStdString();

    test::copyInNativeProgram("then pasted");
    ASSERT_TRUE(typeChord(*sender));
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == "typed then pasted"; }, waitMs))
        << "the field holds \"" << field.text().toStdString() << "\"";
    typingTool.kill();
    typingTool.waitForFinished();
}
