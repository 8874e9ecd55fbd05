#include "support/PrivateSessionBus.h"

#include "support/TestHome.h"

#include <QDBusConnectionInterface>
#include <QFile>

namespace norvelle::test {

namespace {

constexpr int startMs = 20000;

// No <servicedir>: a name nobody owns fails at once instead of starting the desktop's service.
constexpr char configuration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString configFile = m_dir.filePath(QStringLiteral("session.conf"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QString::fromLatin1(configuration).arg(m_dir.path()).toUtf8()) < 0) {
        return;
    }
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--nofork", "--print-address=1", "--config-file=" + configFile});
    while (m_daemon.waitForReadyRead(startMs)) {
        if (m_daemon.canReadLine()) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
            return;
        }
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : m_connections) {
        QDBusConnection::disconnectFromBus(name);
    }
    for (auto& program : m_programs) {
        program->terminate();
        if (!program->waitForFinished(startMs)) {
            program->kill();
            program->waitForFinished(startMs);
        }
    }
    m_daemon.terminate();
    m_daemon.waitForFinished(startMs);
}

QDBusConnection PrivateSessionBus::connect()
{
    const QString name = QStringLiteral("test-private-bus-%1").arg(quintptr(this)) + QString::number(m_connections.size());
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

void PrivateSessionBus::start(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    m_programs.push_back(std::move(process));
}

bool PrivateSessionBus::waitForName(const QString& name, int timeoutMs)
{
    QDBusConnection bus = connect();
    return waitUntil([&] { return bus.interface()->isServiceRegistered(name).value(); }, timeoutMs);
}

} // namespace norvelle::test
