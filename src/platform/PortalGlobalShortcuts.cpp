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
const QString shortcutsKey = QStringLiteral("shortcuts");
// Where the desktop's back-ends take their names; the portal hands them its sessions.
const QString backEnds = QStringLiteral("org.freedesktop.impl.portal.desktop*");

QList<PortalShortcutEntry> entriesOf(const QList<HotKeyDescription>& shortcuts)
{
    QList<PortalShortcutEntry> entries;
    for (const HotKeyDescription& shortcut : shortcuts) {
        entries.append({shortcut.id,
            {{QStringLiteral("description"), shortcut.title}, {QStringLiteral("preferred_trigger"), shortcut.trigger}}});
    }
    return entries;
}

// Each shortcut of a "shortcuts" list with what the desktop says triggers it; none when the
// list is missing or malformed.
std::optional<QMap<QString, QString>> triggersIn(const QVariant& value)
{
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return std::nullopt;
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return std::nullopt;
    }
    QMap<QString, QString> triggers;
    for (const PortalShortcutEntry& entry : qdbus_cast<QList<PortalShortcutEntry>>(argument)) {
        triggers.insert(entry.id, entry.properties.value(QStringLiteral("trigger_description")).toString());
    }
    return triggers;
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

QDBusMessage closeSession(const QString& session)
{
    return QDBusMessage::createMethodCall(PortalRequest::service, session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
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
    connect(&m_owners, &QDBusServiceWatcher::serviceOwnerChanged, this, &PortalGlobalShortcuts::checkSession);
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    if (!m_session.isEmpty()) {
        m_bus.send(closeSession(m_session));
    }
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
    m_bus.connect(QString(), PortalRequest::path, shortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
        SLOT(receiveShortcutsChanged(QDBusMessage)));
    m_owners.setConnection(m_bus);
    m_owners.setWatchedServices({PortalRequest::service, backEnds});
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
        {shortcutsKey, QVariant::fromValue(entriesOf(offered))},
    };
    const int generation = ++m_generation;
    PortalRequest::send(m_bus, shortcutsInterface, QStringLiteral("CreateSession"), {}, options, this,
        [this, offered, generation](uint response, const QVariantMap& results) {
            if (generation != m_generation) {
                return;
            }
            if (response != PortalRequest::granted) {
                fail(QStringLiteral("no GlobalShortcuts session: ") + whyNot(response));
                return;
            }
            m_session = sessionHandleIn(results);
            if (m_session.isEmpty()) {
                fail(QStringLiteral("the GlobalShortcuts portal opened no session"));
                return;
            }
            m_lost = false;
            // A desktop that bound them all already would only open its settings on a binding.
            const auto triggers = triggersIn(results.value(shortcutsKey));
            if (triggers && std::all_of(offered.begin(), offered.end(), [&triggers](const HotKeyDescription& shortcut) { return triggers->contains(shortcut.id); })) {
                m_offered = offered;
            }
            bindIfChanged();
            listShortcuts();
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
    const int generation = m_generation;
    const QVariantList arguments {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(entriesOf(offered)), QString()};
    PortalRequest::send(m_bus, shortcutsInterface, QStringLiteral("BindShortcuts"), arguments, {}, this,
        [this, offered, generation](uint response, const QVariantMap&) {
            if (generation != m_generation) {
                return;
            }
            m_binding = false;
            if (response != PortalRequest::granted && !m_toldBound) {
                fail(QStringLiteral("the GlobalShortcuts portal did not bind the shortcuts: ") + whyNot(response));
                return;
            }
            // A later change the desktop turns down leaves it the shortcuts it holds.
            m_offered = offered;
            bindIfChanged();
            // Asked, not taken from the answer: a desktop may keep other keys than the ones asked for.
            listShortcuts();
        });
}

void PortalGlobalShortcuts::listShortcuts(const std::function<void(bool answered)>& then)
{
    const int generation = m_generation;
    PortalRequest::send(m_bus, shortcutsInterface, QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(m_session))}, {}, this,
        [this, generation, then](uint response, const QVariantMap& results) {
            if (generation != m_generation) {
                return;
            }
            const bool answered = response == PortalRequest::granted;
            if (answered) {
                report(results.value(shortcutsKey));
            }
            if (then) {
                then(answered);
            }
        });
}

void PortalGlobalShortcuts::report(const QVariant& shortcuts)
{
    const auto triggers = triggersIn(shortcuts);
    if (!triggers || triggers == m_triggers) {
        return;
    }
    m_triggers = triggers;
    emit triggersReported();
}

// A back-end that ends takes its sessions with it, and the portal does not say so: whether ours
// is still there is asked of the session itself. Another back-end ending is no concern of ours.
void PortalGlobalShortcuts::checkSession(const QString& service, const QString& oldOwner, const QString& newOwner)
{
    if (m_lost && m_failed && !newOwner.isEmpty()) {
        m_failed = false;
        reopen(QStringLiteral("%1 is back").arg(service));
        return;
    }
    if (oldOwner.isEmpty() || m_session.isEmpty() || m_checking) {
        return;
    }
    m_checking = true;
    listShortcuts([this, service](bool answered) {
        m_checking = false;
        if (!answered) {
            reopen(QStringLiteral("%1 ended and the GlobalShortcuts session with it").arg(service));
        }
    });
}

void PortalGlobalShortcuts::reopen(const QString& reason)
{
    const QString ended = m_session;
    ++m_generation;
    m_session.clear();
    m_offered.reset();
    m_triggers.reset();
    m_binding = false;
    m_checking = false;
    m_toldBound = false;
    m_lost = true;
    m_creating = true;
    emit reopening(reason);
    if (ended.isEmpty()) {
        createSession();
        return;
    }
    // The portal may still keep the ended session under our token, and would refuse a new one.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(closeSession(ended)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        createSession();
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

bool PortalGlobalShortcuts::isOurs(const QVariant& session) const
{
    const QString path = session.userType() == qMetaTypeId<QDBusObjectPath>() ? session.value<QDBusObjectPath>().path() : session.toString();
    return !m_session.isEmpty() && path == m_session;
}

// Taken whole: a portal's options may hold values no fixed signature of ours would match.
void PortalGlobalShortcuts::receiveActivated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() >= 2 && isOurs(arguments.at(0))) {
        emit activated(arguments.at(1).toString());
    }
}

void PortalGlobalShortcuts::receiveShortcutsChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() >= 2 && isOurs(arguments.at(0))) {
        report(arguments.at(1));
    }
}

} // namespace norvelle
