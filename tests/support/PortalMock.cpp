#include "support/PortalMock.h"

#include "support/TestHome.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>
#include <QThread>
#include <QUuid>

namespace norvelle::test {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

} // namespace

PortalMock::PortalMock()
    : m_connectionName(QStringLiteral("portal-mock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_bus.isRunning()) {
        return;
    }
    m_address = m_bus.address();
    m_running = startPortal();
}

bool PortalMock::startPortal()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(environment);
    // Debian's python, whatever python3 comes first on the PATH: python-dbusmock is its module.
    m_mock.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-m"), QStringLiteral("dbusmock"), portalService, portalPath, QStringLiteral("org.freedesktop.portal.Settings")});
    return m_mock.waitForStarted(10000) && waitForPortal(true);
}

void PortalMock::endPortal()
{
    m_mock.terminate();
    if (!m_mock.waitForFinished(5000)) {
        m_mock.kill();
        m_mock.waitForFinished(5000);
    }
    waitForPortal(false);
}

// Without running the event loop, so the code under test learns of it only afterwards. The mock
// takes its name a moment before it serves its object, and the bus lets the name go a moment
// after the mock ended.
bool PortalMock::waitForPortal(bool running)
{
    for (int tries = 0; tries < 2000; ++tries) {
        if ((mockCall(QStringLiteral("GetCalls"), {}).type() == QDBusMessage::ReplyMessage) == running) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

PortalMock::~PortalMock()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_mock.terminate();
    if (!m_mock.waitForFinished(5000)) {
        m_mock.kill();
        m_mock.waitForFinished(5000);
    }
}

QDBusConnection PortalMock::bus() const
{
    return QDBusConnection::connectToBus(m_address, m_connectionName);
}

QDBusMessage PortalMock::mockCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, mockInterface, method);
    call.setArguments(arguments);
    return bus().call(call);
}

void PortalMock::offerGlobalShortcuts()
{
    mockCall(QStringLiteral("AddProperty"), {shortcutsInterface, QStringLiteral("version"), QVariant::fromValue(QDBusVariant(uint(1)))});
}

void PortalMock::addMethod(const QString& name, const QString& inSignature, const QString& outSignature, const QString& python)
{
    mockCall(QStringLiteral("AddMethod"), {shortcutsInterface, name, inSignature, outSignature, python});
}

QString PortalMock::respondPython(int optionsArgument, int response, const QString& resultsPython) const
{
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral(
        "path = '/org/freedesktop/portal/desktop/request/%1/' + args[%2]['handle_token']\n"
        "if path not in objects:\n"
        "    self.AddObject(path, 'org.freedesktop.portal.Request', {}, [])\n"
        "get_object(path).EmitSignal('org.freedesktop.portal.Request', 'Response', 'ua{sv}', [dbus.UInt32(%3), %4])\n"
        "ret = dbus.ObjectPath(path)\n")
        .arg(sender)
        .arg(optionsArgument)
        .arg(response)
        .arg(resultsPython);
}

void PortalMock::holdShortcuts(const QString& session, const QString& openWorkspaceKeys)
{
    offerGlobalShortcuts();
    addMethod("CreateSession", "a{sv}", "o", respondPython(0, 0, QStringLiteral("{'session_handle': '%1'}").arg(session)));
    addMethod("BindShortcuts", "oa(sa{sv})sa{sv}", "o", respondPython(3, 0, "{}"));
    addMethod("ListShortcuts", "oa{sv}", "o",
        respondPython(1, 0,
            QStringLiteral("{'shortcuts': dbus.Array([('openWorkspace', {'description': 'Open workspace', "
                           "'trigger_description': dbus.String('%1', variant_level=1)})], signature='(sa{sv})')}")
                .arg(openWorkspaceKeys)));
}

void PortalMock::activate(const QString& session, const QString& id)
{
    const QVariantList signalArguments {QVariant::fromValue(QDBusObjectPath(session)), id, QVariant::fromValue(qulonglong(0)), QVariantMap()};
    mockCall(QStringLiteral("EmitSignal"), {shortcutsInterface, QStringLiteral("Activated"), QStringLiteral("osta{sv}"), signalArguments});
}

void PortalMock::changeShortcut(const QString& session, const QString& id, const QString& trigger)
{
    // Through a method of the mock's: python builds the nested list the signal carries.
    mockCall(QStringLiteral("AddMethod"), {shortcutsInterface, QStringLiteral("EmitChanged"), QString(), QString(), QStringLiteral("self.EmitSignal('%1', 'ShortcutsChanged', 'oa(sa{sv})', [dbus.ObjectPath('%2'), "
                                                                                                                                   "[('%3', {'description': 'changed', 'trigger_description': dbus.String('%4', variant_level=1)})]])")
                                                                                                                        .arg(shortcutsInterface, session, id, trigger)});
    bus().call(QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("EmitChanged")));
}

int PortalMock::callCount(const QString& method)
{
    const QDBusMessage reply = mockCall(QStringLiteral("GetMethodCalls"), {method});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return -1;
    }
    const auto calls = reply.arguments().first().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        calls.beginStructure();
        qulonglong time = 0;
        QVariantList arguments;
        calls >> time >> arguments;
        calls.endStructure();
        ++count;
    }
    calls.endArray();
    return count;
}

} // namespace norvelle::test
