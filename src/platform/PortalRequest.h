#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace norvelle {

// One call of an XDG desktop portal method that answers later, through the Response signal of a
// Request object (a dialog may stand between the call and its answer). The signal is subscribed
// to before the call, at the path the handle token makes, so a quick answer is never missed.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    // The portal's answer codes; a call the bus or the portal refused answers `ended`.
    enum Response : uint {
        granted = 0,
        cancelled = 1,
        ended = 2,
    };
    using Answer = std::function<void(uint response, const QVariantMap& results)>;

    static inline const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

    // Calls `method` of `interface` with `arguments` followed by `options` (its handle_token is
    // added). `answer` runs once, on this thread, unless `parent` goes first; then the portal is
    // told the request is no longer wanted.
    static void send(const QDBusConnection& bus, const QString& interface, const QString& method,
        const QVariantList& arguments, QVariantMap options, QObject* parent, Answer answer);

    // A token no other request or session of this connection uses, valid in an object path.
    static QString newToken();
    // The object path a portal gives the Request or Session named `token` of this connection.
    static QString objectPath(const QDBusConnection& bus, const QString& kind, const QString& token);

    ~PortalRequest() override;

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    PortalRequest(const QDBusConnection& bus, QObject* parent, Answer answer);
    bool subscribe(const QString& requestPath);
    void unsubscribe();
    void finish(uint response, const QVariantMap& results);

    QDBusConnection m_bus;
    Answer m_answer;
    QString m_requestPath;
};

} // namespace norvelle
