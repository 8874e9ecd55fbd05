// The share window on a real X server: "Copy link" on the real X11 clipboard, with xclip as the
// program that pastes it, the window's Tab order and the keys that close it.
#include "../CollaborationTestWindow.h"

#include "platform/Pasteboard.h"
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/ProgramRun.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace norvelle::test {
namespace {

TEST(CollaborationX11, CopiedLinkIsWhatAnotherProgramPastes)
{
    runProgram("xclip", {"-selection", "clipboard", "-i"}, "something older");
    CollaborationTestWindow share;
    share.open(Pasteboard::general());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(share.controller->window()));

    QTest::mouseClick(share.button("copyLink"), Qt::LeftButton);
    EXPECT_EQ(share.button("copyLink")->text(), "Copied");
    const QByteArray link = share.note->sharePreviewURL().toUtf8();
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(runProgram("xclip", {"-o", "-selection", "clipboard"}), link);
}

TEST(CollaborationX11, EscapeClosesTheWindowAlsoWhileTheInviteFieldHasTheKeyboard)
{
    CollaborationTestWindow share;
    share.open(Pasteboard::general());
    QWidget& window = *share.controller->window();
    ASSERT_TRUE(showWithKeyboard(window));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }, 20000)) << "Escape left the window open";

    share.controller->showWindow();
    ASSERT_TRUE(showWithKeyboard(window));
    auto* invite = share.child<QLineEdit>("inviteEmail");
    ASSERT_TRUE(waitUntilPlaced(&window));
    clickOn(invite);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == invite; }, 20000));
    ASSERT_TRUE(xdotool({"type", "ann@example.com"}));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }, 20000)) << "Escape in the invite field left the window open";
}

TEST(CollaborationX11, TheFirstTabReachesCopyLinkAndTheInviteRowAfterIt)
{
    CollaborationTestWindow share;
    share.open(Pasteboard::general());
    QWidget& window = *share.controller->window();
    ASSERT_TRUE(showWithKeyboard(window));

    QList<QWidget*> stops;
    for (QWidget* at = pressTab(window).control; at && !stops.contains(at); at = pressTab(window).control) {
        stops << at;
    }
    EXPECT_EQ(stops, QList<QWidget*>({share.button("copyLink"), share.child<QLineEdit>("inviteEmail"), share.child<QComboBox>("permission"), share.button("invite")}));
}

} // namespace
} // namespace norvelle::test
