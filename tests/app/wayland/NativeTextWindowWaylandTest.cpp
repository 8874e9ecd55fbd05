// The native Wayland program the paste tests type into: a test reads what it holds and gives it
// the keyboard back after one of Norvelle's windows, on Xwayland, took it.
#include "support/NativeTextWindow.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"

#include <gtest/gtest.h>

using namespace norvelle::test;

namespace {

constexpr int waitMs = 30000;

} // namespace

TEST(NativeTextWindowWaylandTest, ItShowsItsTextAndTakesTheKeyboardBackFromANewSticky)
{
    if (testCompositor() == "mutter") {
        GTEST_SKIP() << "mutter gives a test no way to hand a window the keyboard";
    }
    NativeTextWindow native(QStringLiteral("first line\nsecond line"));
    ASSERT_TRUE(native.waitUntilFocused(waitMs));
    EXPECT_EQ(native.text(), "first line\nsecond line");

    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(waitUntil([] { return RunningProgram::takesRequests(); }, waitMs));
    EXPECT_EQ(laterLaunch({"--new-note"}), 0);
    ASSERT_TRUE(waitUntil([] { return windowsTitled(QStringLiteral("Untitled")) == 1; }, waitMs)) << "no new note";
    // sway hands a newly shown X window the keyboard, or at times only marks it urgent.
    if (!waitUntil([&] { return !native.isActive(); }, 5000) && testCompositor() == "sway") {
        runProgram(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"Untitled\"] focus")});
    }
    ASSERT_TRUE(waitUntil([&] { return !native.isActive(); }, waitMs)) << "the new sticky did not take the keyboard";

    EXPECT_TRUE(native.focus(waitMs));
}
