#include "platform/PortalRequest.h"

#include "platform/SystemLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

namespace norvelle {

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

const SystemLog& log()
{
    static const SystemLog logger(QStringLiteral("portal"));
    return logger;
}

} // namespace

QString PortalRequest::newToken()
{
    return QStringLiteral("norvelle%1").arg(QRandomGenerator::global()->generate());
}

QString PortalRequest::objectPath(const QDBusConnection& bus, const QString& kind, const QString& token)
{
    // The caller's unique name without its ':' and with '_' for '.', as portals name their objects.
    QString sender = bus.baseService();
    sender.remove(0, sender.startsWith(':') ? 1 : 0).replace('.', '_');
    return path + '/' + kind + '/' + sender + '/' + token;
}

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* parent, Answer answer)
    : QObject(parent)
    , m_bus(bus)
    , m_answer(std::move(answer))
{
}

PortalRequest::~PortalRequest()
{
    if (!m_answer || m_requestPath.isEmpty()) {
        return;
    }
    unsubscribe();
    // Unanswered: a dialog may still be open for it.
    m_bus.send(QDBusMessage::createMethodCall(service, m_requestPath, requestInterface, QStringLiteral("Close")));
}

void PortalRequest::send(const QDBusConnection& bus, const QString& interface, const QString& method,
    const QVariantList& arguments, QVariantMap options, QObject* parent, Answer answer)
{
    auto* request = new PortalRequest(bus, parent, std::move(answer));
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    if (!bus.isConnected() || !request->subscribe(objectPath(bus, QStringLiteral("request"), token))) {
        log().notice(QStringLiteral("No session bus to reach the desktop portal's %1 on").arg(method));
        QMetaObject::invokeMethod(
            request, [request] { request->finish(ended, {}); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(QVariantList(arguments) << options);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request, method](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            log().notice(QStringLiteral("The desktop portal refused %1: %2").arg(method, reply.error().message()));
            request->finish(ended, {});
            return;
        }
        // A portal older than the handle convention answers at a path of its own choosing.
        const QString handle = reply.value().path();
        if (handle != request->m_requestPath && request->m_answer) {
            request->unsubscribe();
            request->subscribe(handle);
        }
    });
}

bool PortalRequest::subscribe(const QString& requestPath)
{
    m_requestPath = requestPath;
    return m_bus.connect(service, requestPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::unsubscribe()
{
    m_bus.disconnect(service, m_requestPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::onResponse(uint response, const QVariantMap& results)
{
    finish(response, results);
}

void PortalRequest::finish(uint response, const QVariantMap& results)
{
    if (!m_answer) {
        return;
    }
    unsubscribe();
    const Answer answer = std::exchange(m_answer, nullptr);
    deleteLater();
    answer(response, results);
}

} // namespace norvelle
