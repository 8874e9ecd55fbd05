// The program as a package installs it: `cmake --install` into a fresh prefix, started from
// there by name with the build and source folders out of its reach, going online against the
// loopback server.
#include "account/StoredSyncSession.h"
#include "account/SyncCredentialStore.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackApiServer.h"
#include "support/ProgramInstall.h"
#include "support/TestHome.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

// Hides the build and source folders under empty ones, as if they had been moved away, in a
// mount namespace of the program's own (a user namespace lets anyone make one), then starts
// `program` by name as the user it was, through the PATH.
void startWithoutTheBuild(QProcess& process, const QString& program)
{
    const QString hideThenStart = QStringLiteral(
        "mount -t tmpfs none \"$1\" && { [ ! -d \"$2\" ] || mount -t tmpfs none \"$2\"; }"
        " && exec unshare --user --map-user=\"$3\" --map-group=\"$4\" \"$5\"");
    process.start(QStringLiteral("unshare"),
        {"--user", "--map-root-user", "--mount", "sh", "-c", hideThenStart, "sh", NORVELLE_BUILD_DIR, NORVELLE_SOURCE_DIR,
            QString::number(getuid()), QString::number(getgid()), program});
}

} // namespace

TEST(InstalledProgramX11Test, TheProgramInstalledUnderAnyPrefixRunsWithoutItsBuildAndLoadsItsModuleToGoOnline)
{
    const QString prefix = test::TestHomeListener::home() + "/installed";
    const QString installFailure = test::installProgram(prefix);
    ASSERT_TRUE(installFailure.isEmpty()) << installFailure.toStdString();

    // Signed in before: the launch goes online by itself to sync, with no sign-in of its own.
    test::LoopbackApiServer server;
    server.useAsApiBase();
    server.replyAlways("/v1/notes/sync", test::ScriptedReply::json(200, {{"applied", QJsonObject {{"applied", QJsonArray {}}}}, {"outgoing", QJsonArray {}}}));
    UserDefaults::standard().set("norvelle.hasCompletedOnboarding", true);
    ASSERT_FALSE(SyncCredentialStore().save({"user-1", "access-1", "refresh-1", QDateTime::currentDateTimeUtc().addDays(30)}, server.baseURL()));
    UserDefaults::standard().synchronize();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", prefix + "/bin:" + environment.value("PATH"));
    // The tests' own fonts file is among the sources: the program reads the machine's.
    environment.remove("FONTCONFIG_FILE");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    startWithoutTheBuild(program, "norvelle");
    ASSERT_TRUE(program.waitForStarted(waitMs));

    ASSERT_TRUE(test::waitUntil([&] { return !server.requests().isEmpty() || program.state() == QProcess::NotRunning; }, waitMs))
        << "no request reached the server";
    ASSERT_EQ(program.state(), QProcess::Running) << "ended with exit code " << program.exitCode();
    EXPECT_EQ(server.requests().constFirst().header("authorization"), "Bearer access-1");

    // The module came from the prefix, the only copy within the program's reach.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(maps.readAll().contains((prefix + "/" NORVELLE_MODULE_DIR "/libnorvelle-network.so").toUtf8()));

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(waitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
