#include "support/RunningProgram.h"

#include "platform/SingleInstanceGuard.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include <utility>

namespace norvelle::test {

namespace {
constexpr int waitMs = 20000;
}

QString programPath()
{
    return QCoreApplication::applicationDirPath() + "/../norvelle";
}

RunningProgram::RunningProgram(QString program, const QProcessEnvironment& environment, const QStringList& arguments)
    : m_program(std::move(program))
{
    UserDefaults::standard().set("norvelle.hasCompletedOnboarding", true);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    UserDefaults::standard().synchronize();
    m_process.start(m_program, arguments);
}

RunningProgram::~RunningProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(waitMs);
    }
}

bool RunningProgram::takesRequests()
{
    QLocalSocket probe;
    probe.connectToServer(SingleInstanceGuard::defaultSocketPath());
    return probe.waitForConnected(100);
}

bool RunningProgram::isListening()
{
    if (!takesRequests()) {
        return false;
    }
    QProcess later;
    later.start(m_program, {});
    return later.waitForFinished(waitMs) && later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0
        && m_process.state() == QProcess::Running;
}

int laterLaunch(const QStringList& arguments)
{
    QProcess later;
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(programPath(), arguments);
    if (!later.waitForFinished(waitMs) || later.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return later.exitCode();
}

int windowsTitled(const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", title.isEmpty() ? QString() : "^" + title + "$"});
    search.waitForFinished(waitMs);
    return int(search.readAllStandardOutput().split('\n').count() - 1);
}

} // namespace norvelle::test
