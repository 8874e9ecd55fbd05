#include "platform/PortalGlobalShortcuts.h"

#include "platform/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>

namespace norvelle {

// One entry of the portal's shortcut lists, a(sa{sv}).
struct PortalShortcutEntry {
    QString id;
    QVariantMap properties;
};

// Found through the entry's namespace by QtDBus's marshalling.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace norvelle

Q_DECLARE_METATYPE(norvelle::PortalShortcutEntry)

namespace norvelle {

namespace {

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QList<PortalShortcutEntry> entriesOf(const QList<HotKeyDescription>& shortcuts)
{
    QList<PortalShortcutEntry> entries;
    for (const HotKeyDescription& shortcut : shortcuts) {
        entries.append({shortcut.id,
            {{QStringLiteral("description"), shortcut.title}, {QStringLiteral("preferred_trigger"), shortcut.trigger}}});
    }
    return entries;
}

// The ids of a "shortcuts" result; none when it is missing or malformed.
QStringList idsIn(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return {};
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return {};
    }
    QStringList ids;
    for (const PortalShortcutEntry& entry : qdbus_cast<QList<PortalShortcutEntry>>(argument)) {
        ids << entry.id;
    }
    return ids;
}

// The session handle is a string on most portals and an object path on some.
QString sessionHandleIn(const QVariantMap& results)
{
    const QVariant value = results.value(QStringLiteral("session_handle"));
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

QString whyNot(uint response)
{
    return response == PortalRequest::cancelled ? QStringLiteral("declined") : QStringLiteral("refused");
}

} // namespace

const QString& PortalGlobalShortcuts::sessionToken()
{
    static const QString token = QStringLiteral("Norvelle");
    return token;
}

PortalGlobalShortcuts::PortalGlobalShortcuts(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
}

void PortalGlobalShortcuts::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("no session bus")); }, Qt::QueuedConnection);
        return;
    }
    // By any sender: the portal may not own its name yet, and the session handle tells ours apart.
    m_bus.connect(QString(), PortalRequest::path, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(receiveActivated(QDBusMessage)));
    QDBusMessage probe = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    probe << shortcutsInterface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(probe), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            fail(QStringLiteral("no GlobalShortcuts portal: ") + reply.error().message());
            return;
        }
        m_found = true;
        createSessionOnceAsked();
    });
}

void PortalGlobalShortcuts::setShortcuts(const QList<HotKeyDescription>& shortcuts)
{
    m_wanted = shortcuts;
    m_asked = true;
    createSessionOnceAsked();
    bindIfChanged();
}

// Some desktops take the shortcuts only with the session: it waits for the first set of them.
void PortalGlobalShortcuts::createSessionOnceAsked()
{
    if (!m_found || !m_asked || m_creating || m_failed) {
        return;
    }
    m_creating = true;
    createSession();
}

void PortalGlobalShortcuts::createSession()
{
    const QList<HotKeyDescription> offered = m_wanted;
    // Some desktops take the shortcuts from the session's options rather than from a binding.
    const QVariantMap options {
        {QStringLiteral("session_handle_token"), sessionToken()},
        {QStringLiteral("shortcuts"), QVariant::fromValue(entriesOf(offered))},
    };
    PortalRequest::send(m_bus, shortcutsInterface, QStringLiteral("CreateSession"), {}, options, this,
        [this, offered](uint response, const QVariantMap& results) {
            if (response != PortalRequest::granted) {
                fail(QStringLiteral("no GlobalShortcuts session: ") + whyNot(response));
                return;
            }
            m_session = sessionHandleIn(results);
            if (m_session.isEmpty()) {
                fail(QStringLiteral("the GlobalShortcuts portal opened no session"));
                return;
            }
            // A desktop that bound them all already would only open its settings on a binding.
            const QStringList ids = idsIn(results);
            if (std::all_of(offered.begin(), offered.end(), [&ids](const HotKeyDescription& shortcut) { return ids.contains(shortcut.id); })) {
                m_offered = offered;
            }
            bindIfChanged();
        });
}

void PortalGlobalShortcuts::bindIfChanged()
{
    if (m_session.isEmpty() || m_binding || m_failed) {
        return;
    }
    if (m_offered && *m_offered == m_wanted) {
        if (!m_toldBound) {
            m_toldBound = true;
            emit bound();
        }
        return;
    }
    m_binding = true;
    const QList<HotKeyDescription> offered = m_wanted;
    const QVariantList arguments {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(entriesOf(offered)), QString()};
    PortalRequest::send(m_bus, shortcutsInterface, QStringLiteral("BindShortcuts"), arguments, {}, this,
        [this, offered](uint response, const QVariantMap&) {
            m_binding = false;
            if (response != PortalRequest::granted && !m_toldBound) {
                fail(QStringLiteral("the GlobalShortcuts portal did not bind the shortcuts: ") + whyNot(response));
                return;
            }
            // A later change the desktop turns down leaves it the shortcuts it holds.
            m_offered = offered;
            bindIfChanged();
        });
}

void PortalGlobalShortcuts::fail(const QString& reason)
{
    if (m_failed) {
        return;
    }
    m_failed = true;
    emit unavailable(reason);
}

// Taken whole: a portal's options may hold values no fixed signature of ours would match.
void PortalGlobalShortcuts::receiveActivated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || m_session.isEmpty()) {
        return;
    }
    const QVariant session = arguments.at(0);
    const QString path = session.userType() == qMetaTypeId<QDBusObjectPath>() ? session.value<QDBusObjectPath>().path() : session.toString();
    if (path == m_session) {
        emit activated(arguments.at(1).toString());
    }
}

} // namespace norvelle
