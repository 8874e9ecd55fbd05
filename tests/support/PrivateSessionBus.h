#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace norvelle::test {

// A D-Bus session bus of the test's own that activates no services: only the programs the test
// starts on it answer there (python-dbusmock standing in for a desktop service, say).
class PrivateSessionBus {
public:
    PrivateSessionBus();
    // Ends the programs started on it, then the bus.
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // A new connection of this process, with a unique name of its own, as a new run would have.
    QDBusConnection connect();
    // Starts `program` with this bus as its session bus.
    void start(const QString& program, const QStringList& arguments);
    // Waits until a program on the bus owns `name`.
    bool waitForName(const QString& name, int timeoutMs = 20000);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace norvelle::test
