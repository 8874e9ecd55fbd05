#include "support/ExclusiveTransaction.h"

#include "support/TestHome.h"

namespace norvelle::test {

namespace {

constexpr int shellWaitMs = 20000;

} // namespace

ExclusiveTransaction::ExclusiveTransaction(QString path)
    : m_path(std::move(path))
{
}

ExclusiveTransaction::~ExclusiveTransaction()
{
    release();
}

bool ExclusiveTransaction::hold()
{
    // With -bail a transaction the shell cannot start ends it before it answers.
    m_shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), m_path});
    if (!m_shell.waitForStarted(shellWaitMs)) {
        return false;
    }
    m_shell.write(".timeout 5000\nBEGIN EXCLUSIVE;\nSELECT 'holding';\n");
    const bool answered = waitUntil([this] { return m_shell.canReadLine() || m_shell.state() == QProcess::NotRunning; }, shellWaitMs);
    return answered && m_shell.readLine().trimmed() == "holding";
}

void ExclusiveTransaction::release()
{
    if (m_shell.state() == QProcess::NotRunning) {
        return;
    }
    m_shell.write("COMMIT;\n");
    m_shell.closeWriteChannel();
    if (!m_shell.waitForFinished(shellWaitMs)) {
        m_shell.kill();
        m_shell.waitForFinished(shellWaitMs);
    }
}

} // namespace norvelle::test
