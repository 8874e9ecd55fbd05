#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <memory>

namespace norvelle::test {

// A session bus of the test's own, which starts no installed service (a real portal would take
// the mock's name while it is away), with python-dbusmock standing in for the desktop portal
// (org.freedesktop.portal.Desktop), so a test gives the answers a real desktop cannot be made
// to give. Without offerGlobalShortcuts() the portal has no GlobalShortcuts interface.
class PortalMock {
public:
    PortalMock();
    ~PortalMock();
    PortalMock(const PortalMock&) = delete;
    PortalMock& operator=(const PortalMock&) = delete;

    // Whether the bus and the mock run; a test cannot go on without them.
    bool isRunning() const { return m_running; }
    // Ends the portal, as a desktop's portal that crashes; the bus stays.
    void endPortal();
    // Starts it again, bare, and returns once it owns its name, handling none of the code under
    // test's bus messages meanwhile: what the test adds next is there before that code reacts.
    bool startPortal();
    // The connection the code under test uses, and its bus's address.
    QDBusConnection bus() const;
    const QString& address() const { return m_address; }

    // Adds the interface with its version property.
    void offerGlobalShortcuts();
    // Adds a GlobalShortcuts method whose body is `python` (python-dbusmock's AddMethod:
    // `args` holds the arguments, `ret` the return value).
    void addMethod(const QString& name, const QString& inSignature, const QString& outSignature, const QString& python);
    // Python that answers a request of the code under test: emits Response(`response`,
    // `resultsPython`) at the request path its handle token gives, before the call returns.
    QString respondPython(int optionsArgument, int response, const QString& resultsPython) const;
    // A desktop that holds shortcuts: CreateSession opens `session`, BindShortcuts grants, and
    // ListShortcuts lists openWorkspace as triggered by `openWorkspaceKeys`, in the desktop's words.
    void holdShortcuts(const QString& session, const QString& openWorkspaceKeys);
    // Emits GlobalShortcuts.Activated for `id` in `session`.
    void activate(const QString& session, const QString& id);
    // Emits GlobalShortcuts.ShortcutsChanged for `session`: `id` is now triggered by `trigger`.
    void changeShortcut(const QString& session, const QString& id, const QString& trigger);
    // How often the method was called.
    int callCount(const QString& method);

private:
    QDBusMessage mockCall(const QString& method, const QVariantList& arguments);
    bool waitForPortal(bool running);

    PrivateSessionBus m_bus;
    QProcess m_mock;
    QString m_address;
    QString m_connectionName;
    bool m_running = false;
};

} // namespace norvelle::test
