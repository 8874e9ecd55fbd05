#include "platform/DesktopPortalRequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace norvelle {

namespace {

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

QString DesktopPortalRequest::requestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

DesktopPortalRequest::DesktopPortalRequest(QDBusConnection bus, Done done, QObject* context)
    : QObject(context)
    , m_bus(std::move(bus))
    , m_done(std::move(done))
{
}

void DesktopPortalRequest::send(QDBusConnection bus, const QDBusMessage& call, const QString& token, QObject* context, Done done)
{
    auto* request = new DesktopPortalRequest(bus, std::move(done), context);
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(
            request, [request] { request->finish({2, {}, QStringLiteral("no session bus")}); }, Qt::QueuedConnection);
        return;
    }
    request->listenAt(requestPath(bus.baseService(), token));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* watcher) {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            request->finish({2, {}, reply.error().name() + QStringLiteral(": ") + reply.error().message()});
            return;
        }
        // Portals older than the handle token answer at a path of their own choosing.
        request->listenAt(reply.value().path());
    });
}

void DesktopPortalRequest::listenAt(const QString& path)
{
    if (m_finished || m_paths.contains(path)) {
        return;
    }
    m_paths << path;
    m_bus.connect(QString(), path, requestInterface, QStringLiteral("Response"), this,
        SLOT(receiveResponse(uint, QVariantMap)));
}

void DesktopPortalRequest::receiveResponse(uint response, const QVariantMap& results)
{
    finish({response, results, {}});
}

void DesktopPortalRequest::finish(const Answer& answer)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    for (const QString& path : std::as_const(m_paths)) {
        m_bus.disconnect(QString(), path, requestInterface, QStringLiteral("Response"), this,
            SLOT(receiveResponse(uint, QVariantMap)));
    }
    deleteLater();
    if (m_done) {
        m_done(answer);
    }
}

} // namespace norvelle
