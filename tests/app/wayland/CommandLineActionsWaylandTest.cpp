// In a Wayland session the desktop, not the program, owns the keys: the user binds the hot key
// actions to the command line in the desktop's settings, and each call reaches the running copy.
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"

#include <gtest/gtest.h>

using namespace norvelle::test;

namespace {

constexpr int waitMs = 30000;

} // namespace

TEST(CommandLineActionsWaylandTest, EachActionRunsInTheRunningCopyAndTheLaunchItselfOpensNoSticky)
{
    RunningProgram program;
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    ASSERT_TRUE(waitUntil([] { return RunningProgram::takesRequests(); }, waitMs)) << testCompositor().toStdString();

    // Requests are taken in turn once the launch is over: this one ends it.
    const int workspaces = windowsTitled(QStringLiteral("Norvelle"));
    EXPECT_EQ(laterLaunch({"--open-workspace"}), 0);
    EXPECT_TRUE(waitUntil([&] { return windowsTitled(QStringLiteral("Norvelle")) > workspaces; }, waitMs))
        << "no workspace";
    EXPECT_EQ(windowsTitled(QStringLiteral("Untitled")), 0) << "the launch opened a sticky";

    EXPECT_EQ(laterLaunch({"--new-note"}), 0);
    EXPECT_TRUE(waitUntil([] { return windowsTitled(QStringLiteral("Untitled")) == 1; }, waitMs)) << "no new note";

    const int shown = windowsTitled(QString());
    EXPECT_EQ(laterLaunch({"--toggle-clip-strip"}), 0);
    EXPECT_TRUE(waitUntil([&] { return windowsTitled(QString()) == shown + 1; }, waitMs)) << "no clip strip";
    EXPECT_EQ(laterLaunch({"--toggle-clip-strip"}), 0);
    EXPECT_TRUE(waitUntil([&] { return windowsTitled(QString()) == shown; }, waitMs)) << "the second call left the strip open";
    EXPECT_EQ(program.process().state(), QProcess::Running);
}
