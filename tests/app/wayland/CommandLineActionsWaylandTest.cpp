// In a Wayland session the desktop, not the program, owns the keys: the user binds the hot key
// actions to the command line in the desktop's settings, and each call reaches the running copy,
// or starts one. Whatever Qt is told, the windows it opens are X11 windows.
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace norvelle::test;

namespace {

constexpr int waitMs = 30000;

// The titles of the program's windows on screen, sorted, as X names them (the window property
// WM_NAME): "Norvelle" for the workspace, "Untitled" for a new note, none for the clip strip.
QStringList windowTitles(qint64 pid)
{
    static const QRegularExpression title(QStringLiteral("^WM_NAME\\([A-Z_]+\\) = \"(.*)\"$"));
    QStringList titles;
    const QByteArray windows = runProgram(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)});
    for (const QByteArray& window : windows.split('\n')) {
        if (!window.isEmpty()) {
            const QString property = QString::fromUtf8(runProgram(QStringLiteral("xprop"), {"-id", window, "WM_NAME"})).trimmed();
            titles << title.match(property).captured(1);
        }
    }
    titles.sort();
    return titles;
}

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

// Bound to a desktop shortcut, a command may be what starts the program: the launch then shows
// what the command asks for and nothing else, though with no tray a plain launch shows the
// workspace.
TEST(CommandLineActionsWaylandTest, ACommandWithNoRunningCopyStartsOneThatRunsOnlyItsAction)
{
    const struct {
        QString option;
        QStringList shown;
    } commands[] = {{"--toggle-clip-strip", {""}}, {"--new-note", {"Untitled"}}, {"--open-workspace", {"Norvelle"}}};
    for (const auto& command : commands) {
        RunningProgram program(programPath(), QProcessEnvironment::systemEnvironment(), {command.option});
        ASSERT_TRUE(program.process().waitForStarted(waitMs));
        const qint64 pid = program.process().processId();
        EXPECT_TRUE(waitUntil([&] { return windowTitles(pid) == command.shown; }, waitMs))
            << command.option.toStdString() << " showed the windows \"" << windowTitles(pid).join("\", \"").toStdString() << "\"";
    }
}

// Told through the environment to be a native Wayland client, its hot keys would fail.
TEST(CommandLineActionsWaylandTest, TheWindowsAreX11WindowsWhenTheEnvironmentAsksQtForWayland)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    RunningProgram program(programPath(), environment, {"--open-workspace"});
    ASSERT_TRUE(program.process().waitForStarted(waitMs));
    const qint64 pid = program.process().processId();
    EXPECT_TRUE(waitUntil([&] { return windowTitles(pid) == QStringList {"Norvelle"}; }, waitMs))
        << "the X display shows the windows \"" << windowTitles(pid).join("\", \"").toStdString() << "\"";
    EXPECT_EQ(program.process().state(), QProcess::Running);
}
