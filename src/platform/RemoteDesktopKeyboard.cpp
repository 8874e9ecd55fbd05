#include "platform/RemoteDesktopKeyboard.h"

#include "platform/PortalRequest.h"
#include "platform/StoredSettings.h"
#include "platform/SystemLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <memory>

namespace norvelle {

namespace {

const QString remoteDesktopInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

constexpr uint keyboardDevice = 1;
// Kept until the user revokes it.
constexpr uint persistUntilRevoked = 2;
// The interface version that keeps consent and hands out restore tokens.
constexpr uint restoreTokenVersion = 2;

// Linux input codes.
constexpr int leftShiftKey = 42;
constexpr int insertKey = 110;

const SystemLog& log()
{
    static const SystemLog logger(QStringLiteral("paste"));
    return logger;
}

// The portal's properties, or nothing when the bus has no portal with a remote desktop.
void readProperties(const QDBusConnection& bus, QObject* context, std::function<void(std::optional<QVariantMap>)> answer)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call.setArguments({remoteDesktopInterface});
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(
            context, [answer] { answer(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [answer](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *call;
        if (reply.isError()) {
            answer(std::nullopt);
            return;
        }
        answer(reply.value());
    });
}

// A session handle comes as an object path, or from older portals as a string.
QString objectPathText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

} // namespace

RemoteDesktopKeyboard::RemoteDesktopKeyboard(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
}

RemoteDesktopKeyboard::~RemoteDesktopKeyboard()
{
    if (!m_session.isEmpty()) {
        m_bus.send(QDBusMessage::createMethodCall(PortalRequest::service, m_session, sessionInterface, QStringLiteral("Close")));
    }
}

QString RemoteDesktopKeyboard::name() const
{
    return remoteDesktopInterface;
}

void RemoteDesktopKeyboard::isOffered(const QDBusConnection& bus, QObject* context, std::function<void(bool offered)> answer)
{
    readProperties(bus, context, [answer](std::optional<QVariantMap> properties) {
        answer(properties && (properties->value(QStringLiteral("AvailableDeviceTypes")).toUInt() & keyboardDevice));
    });
}

void RemoteDesktopKeyboard::sendPasteChord(std::function<void(bool typed)> done)
{
    switch (m_state) {
    case State::refused:
        QMetaObject::invokeMethod(
            this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    case State::started:
        typeChord(std::move(done));
        return;
    case State::asking:
        m_waiting.push_back(std::move(done));
        return;
    case State::idle:
        m_waiting.push_back(std::move(done));
        ask();
        return;
    }
}

void RemoteDesktopKeyboard::ask()
{
    m_state = State::asking;
    readProperties(m_bus, this, [this](std::optional<QVariantMap> properties) {
        if (!properties) {
            refuse(QStringLiteral("The desktop portal offers no remote desktop"));
            return;
        }
        createSession(properties->value(QStringLiteral("version")).toUInt());
    });
}

void RemoteDesktopKeyboard::createSession(uint version)
{
    const QVariantMap options {{QStringLiteral("session_handle_token"), PortalRequest::newToken()}};
    PortalRequest::send(m_bus, remoteDesktopInterface, QStringLiteral("CreateSession"), {}, options, this,
        [this, version](uint response, const QVariantMap& results) {
            if (m_state != State::asking) {
                return;
            }
            const QString session = objectPathText(results.value(QStringLiteral("session_handle")));
            if (response != PortalRequest::granted || session.isEmpty()) {
                refuse(QStringLiteral("The desktop portal made no remote desktop session"));
                return;
            }
            m_session = session;
            m_bus.connect(PortalRequest::service, m_session, sessionInterface, QStringLiteral("Closed"), this,
                SLOT(onSessionClosed(QVariantMap)));
            selectDevices(version);
        });
}

void RemoteDesktopKeyboard::selectDevices(uint version)
{
    QVariantMap options {{QStringLiteral("types"), keyboardDevice}};
    if (version >= restoreTokenVersion) {
        options.insert(QStringLiteral("persist_mode"), persistUntilRevoked);
        const QString token = storedSettings::remoteDesktopRestoreToken.value();
        if (!token.isEmpty()) {
            options.insert(QStringLiteral("restore_token"), token);
        }
    }
    PortalRequest::send(m_bus, remoteDesktopInterface, QStringLiteral("SelectDevices"),
        {QVariant::fromValue(QDBusObjectPath(m_session))}, options, this,
        [this](uint response, const QVariantMap&) {
            if (m_state != State::asking) {
                return;
            }
            if (response != PortalRequest::granted) {
                refuse(QStringLiteral("The desktop portal refused the keyboard"));
                return;
            }
            start();
        });
}

void RemoteDesktopKeyboard::start()
{
    PortalRequest::send(m_bus, remoteDesktopInterface, QStringLiteral("Start"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {}, this,
        [this](uint response, const QVariantMap& results) {
            if (m_state != State::asking) {
                return;
            }
            // A token is good for one start: the one sent is spent, whatever the answer.
            storedSettings::remoteDesktopRestoreToken.set(results.value(QStringLiteral("restore_token")).toString());
            if (response != PortalRequest::granted) {
                refuse(response == PortalRequest::cancelled ? QStringLiteral("The user did not let Norvelle type keys")
                                                            : QStringLiteral("The desktop portal did not start the remote desktop"));
                return;
            }
            if (!(results.value(QStringLiteral("devices")).toUInt() & keyboardDevice)) {
                refuse(QStringLiteral("The remote desktop came without a keyboard"));
                return;
            }
            log().info(QStringLiteral("Typing the paste chord through the desktop portal's remote desktop"));
            m_state = State::started;
            for (auto& done : std::exchange(m_waiting, {})) {
                typeChord(std::move(done));
            }
        });
}

void RemoteDesktopKeyboard::typeChord(std::function<void(bool typed)> done)
{
    // One connection delivers its calls in order, so the four keys arrive as sent.
    struct Chord {
        std::function<void(bool)> done;
        int unanswered = 4;
        bool failed = false;
    };
    auto chord = std::make_shared<Chord>(Chord {std::move(done)});
    for (const auto& [key, pressed] : {std::pair {leftShiftKey, 1u}, {insertKey, 1u}, {insertKey, 0u}, {leftShiftKey, 0u}}) {
        QDBusMessage call = QDBusMessage::createMethodCall(PortalRequest::service, PortalRequest::path,
            remoteDesktopInterface, QStringLiteral("NotifyKeyboardKeycode"));
        call.setArguments({QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(), key, pressed});
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, chord](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            if (call->isError() && !chord->failed) {
                chord->failed = true;
                log().notice(QStringLiteral("The remote desktop refused a key: %1").arg(call->error().message()));
            }
            if (--chord->unanswered == 0) {
                if (chord->failed) {
                    refuse(QStringLiteral("The remote desktop session no longer types"));
                }
                chord->done(!chord->failed);
            }
        });
    }
}

void RemoteDesktopKeyboard::onSessionClosed(const QVariantMap&)
{
    // The portal ended it: nothing to close any more.
    m_session.clear();
    refuse(QStringLiteral("The desktop closed the remote desktop session"));
}

void RemoteDesktopKeyboard::refuse(const QString& why)
{
    if (m_state != State::refused) {
        log().notice(why + QStringLiteral("; the clip stays on the clipboard to paste by hand"));
    }
    m_state = State::refused;
    if (!m_session.isEmpty()) {
        m_bus.disconnect(PortalRequest::service, m_session, sessionInterface, QStringLiteral("Closed"), this,
            SLOT(onSessionClosed(QVariantMap)));
        m_bus.send(QDBusMessage::createMethodCall(PortalRequest::service, m_session, sessionInterface, QStringLiteral("Close")));
        m_session.clear();
    }
    for (auto& done : std::exchange(m_waiting, {})) {
        done(false);
    }
}

} // namespace norvelle
