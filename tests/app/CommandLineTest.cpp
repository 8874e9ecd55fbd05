#include "app/CommandLine.h"
#include "support/RunningProgram.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace norvelle;

namespace {

CommandLine read(QStringList arguments)
{
    arguments.prepend(QStringLiteral("norvelle"));
    return CommandLine::read(arguments);
}

} // namespace

TEST(CommandLine, EachActionIsReadAndQtsOwnOptionsAreLeftToIt)
{
    EXPECT_EQ(read({}).request, CommandLine::Request::launch);
    EXPECT_FALSE(read({}).action);
    EXPECT_EQ(read({"--new-note"}).action, NorvelleShortcutAction::newNote);
    EXPECT_EQ(read({"--open-workspace"}).action, NorvelleShortcutAction::openWorkspace);
    const CommandLine withQt = read({"-platform", "xcb", "--toggle-clip-strip", "--display", ":3", "-reverse", "-style=fusion"});
    EXPECT_EQ(withQt.request, CommandLine::Request::launch);
    EXPECT_EQ(withQt.action, NorvelleShortcutAction::clipboardHistory);
    // A value that looks like one of ours still belongs to Qt's option before it.
    EXPECT_FALSE(read({"-title", "--new-note"}).action);
}

TEST(CommandLine, HelpAndVersionWinAndMistakesSayWhatWasWrong)
{
    EXPECT_EQ(read({"--help"}).request, CommandLine::Request::help);
    EXPECT_EQ(read({"-h"}).request, CommandLine::Request::help);
    EXPECT_EQ(read({"--new-note", "--version"}).request, CommandLine::Request::version);

    for (const QStringList& wrong : {QStringList {"--bogus"}, QStringList {"--new-note=yes"}, QStringList {"stray"},
             QStringList {"--new-note", "--open-workspace"}}) {
        const CommandLine line = read(wrong);
        EXPECT_EQ(line.request, CommandLine::Request::invalid) << wrong.join(' ').toStdString();
        EXPECT_FALSE(line.error.isEmpty());
        EXPECT_FALSE(line.error.contains('\n'));
    }
    EXPECT_TRUE(read({"--bogus"}).error.contains("--bogus"));
}

TEST(CommandLine, TheUsageNamesEveryOptionAndWhatAPlainLaunchDoes)
{
    const QString usage = CommandLine::usage();
    for (const char* option : {"--toggle-clip-strip", "--new-note", "--open-workspace", "--help", "--version"}) {
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
    }
    EXPECT_TRUE(usage.contains("A plain launch"));
}

namespace {

struct ProgramRunResult {
    int exitCode = -1;
    QString output;
    QString errors;
};

// The installed program run as over SSH or on a console: no X or Wayland display at all.
ProgramRunResult runWithoutADisplay(const QStringList& arguments, const QString& display = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"}) {
        environment.remove(name);
    }
    if (!display.isEmpty()) {
        environment.insert("DISPLAY", display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(test::programPath(), arguments);
    ProgramRunResult run;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = program.exitCode();
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

TEST(ProgramCommandLine, HelpVersionAndAMistakeAnswerWithoutADisplay)
{
    const ProgramRunResult help = runWithoutADisplay({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith("Usage: norvelle")) << help.output.toStdString();

    const ProgramRunResult version = runWithoutADisplay({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(QRegularExpression("^norvelle \\d+\\.\\d+\\.\\d+\\n$").match(version.output).hasMatch()) << version.output.toStdString();

    const ProgramRunResult mistake = runWithoutADisplay({"--bogus"});
    EXPECT_EQ(mistake.exitCode, 2);
    EXPECT_TRUE(mistake.errors.startsWith("norvelle: Unknown option '--bogus'.\n")) << mistake.errors.toStdString();
    EXPECT_TRUE(mistake.errors.contains("Usage: norvelle"));
}

TEST(ProgramCommandLine, ALaunchWithNoDisplayToRunOnSaysSoInOneLineAndEnds)
{
    for (const QString& display : {QString(), QStringLiteral(":4321")}) {
        const ProgramRunResult launch = runWithoutADisplay({"--new-note"}, display);
        EXPECT_EQ(launch.exitCode, 1) << "aborted or hung, display " << display.toStdString();
        EXPECT_EQ(launch.errors.count('\n'), 1) << launch.errors.toStdString();
        EXPECT_TRUE(launch.errors.startsWith("norvelle: ")) << launch.errors.toStdString();
        EXPECT_TRUE(launch.errors.contains("X server"));
    }
}
