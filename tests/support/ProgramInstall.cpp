#include "support/ProgramInstall.h"

#include <QProcess>

namespace norvelle::test {

QString installProgram(const QString& prefix)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(NORVELLE_CMAKE_COMMAND), {"--install", NORVELLE_BUILD_DIR, "--prefix", prefix});
    if (!install.waitForFinished(60000)) {
        return QStringLiteral("cmake --install did not end");
    }
    const QString printed = QString::fromUtf8(install.readAll());
    return install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0 ? QString() : printed;
}

} // namespace norvelle::test
