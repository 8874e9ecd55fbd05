// KWin with its permission checks on, as in a Plasma session, offers fake input only to a
// program whose installed desktop entry asks for it and names the program by its path; without
// it the clip picked in the strip cannot be typed into a native window. The test runs twice:
// here it installs the program into a prefix with a space and starts such a KWin session of its
// own, with the prefix's share among the session's data folders, and in there it runs again to
// paste through the installed program as a user does.
#include "platform/FakeInputKeyboard.h"
#include "platform/WaylandConnection.h"
#include "support/NativeTextWindow.h"
#include "support/ProgramInstall.h"
#include "support/ProgramRun.h"
#include "support/RunningProgram.h"
#include "support/TestHome.h"
#include "support/TrayHost.h"
#include "support/WaylandSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace norvelle;

namespace {

constexpr int waitMs = 30000;
// The session starts, the strip is opened and a clip is pasted, on a machine with every core busy.
constexpr int sessionMs = 300000;
// Set for the second run, in the session with the checks on: the installed program.
const char* const installedProgramVariable = "NORVELLE_TEST_INSTALLED_PROGRAM";
const QString clip = QStringLiteral("Typed by the installed Norvelle");

// Whether the strip lists the clip, as a screen reader reads it.
bool stripLists(const QString& text)
{
    const QString tree = QString::fromUtf8(test::runProgram(QStringLiteral(NORVELLE_ACCESSIBLE_TREE), {"Norvelle"}));
    for (const QString& line : tree.split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 4 && fields[1] == "list item" && fields[2].contains(text)) {
            return true;
        }
    }
    return false;
}

// Whether the window with the session's keyboard is one of the process's.
bool hasTheKeyboard(qint64 pid)
{
    return test::runProgram("xdotool", {"getwindowfocus", "getwindowpid"}).trimmed() == QByteArray::number(pid);
}

void pasteThroughTheInstalledProgram(const QString& program)
{
    // The checks are on: this test program, which no entry names, gets no fake input.
    ASSERT_FALSE(FakeInputKeyboard::offeredBy(WaylandConnection::session()));
    // With a tray the launch opens no window of its own.
    test::TrayHost tray;
    ASSERT_TRUE(tray.isRunning());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    test::RunningProgram norvelle(program, environment);
    ASSERT_TRUE(test::waitUntil([] { return test::RunningProgram::takesRequests(); }, waitMs));

    test::NativeTextWindow field;
    ASSERT_TRUE(field.waitUntilFocused()) << "the native window never got the keyboard";
    test::copyInNativeProgram(clip.toUtf8());
    ASSERT_EQ(QProcess::execute(program, {"--toggle-clip-strip"}), 0);
    ASSERT_TRUE(test::waitUntil([] { return stripLists(clip); }, waitMs)) << "the strip does not list the clip";
    ASSERT_TRUE(test::waitUntil([&] { return hasTheKeyboard(norvelle.process().processId()); }, waitMs))
        << "the strip never got the keyboard";
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "Return"}), 0);
    EXPECT_TRUE(test::waitUntil([&] { return field.text() == clip; }, waitMs))
        << "the native window holds \"" << field.text().toStdString() << "\"";
}

} // namespace

TEST(InstalledEntryWaylandTest, KWinCheckingPermissionsLetsTheProgramItsEntryNamesPasteIntoANativeWindow)
{
    const QString installed = qEnvironmentVariable(installedProgramVariable);
    if (!installed.isEmpty()) {
        pasteThroughTheInstalledProgram(installed);
        return;
    }
    if (test::testCompositor() != "kwin") {
        GTEST_SKIP() << "KWin's permission checks, in a session of the test's own";
    }
    const QString prefix = test::TestHomeListener::home() + "/installed prefix";
    const QString installFailure = test::installProgram(prefix);
    ASSERT_TRUE(installFailure.isEmpty()) << installFailure.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString dataFolders = environment.value("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    environment.insert("XDG_DATA_DIRS", prefix + "/share:" + dataFolders);
    environment.insert("NORVELLE_TEST_KWIN_PERMISSION_CHECKS", "1");
    environment.insert(installedProgramVariable, prefix + "/bin/norvelle");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess session;
    session.setProcessEnvironment(environment);
    session.setProcessChannelMode(QProcess::MergedChannels);
    session.start(QStringLiteral(NORVELLE_WAYLAND_SESSION),
        {"kwin", QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(session.waitForFinished(sessionMs));
    const QString output = QString::fromUtf8(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}
