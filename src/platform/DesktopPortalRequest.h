#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace norvelle {

// One call of a desktop portal method that answers later, through the Response signal of an
// org.freedesktop.portal.Request object. The signal is subscribed at the path the handle token
// gives before the call goes out, so an answer sent before the call's own reply is not missed.
//
//     QVariantMap options {{"handle_token", token}};
//     DesktopPortalRequest::send(bus, call /* carrying options */, token, this,
//         [](const DesktopPortalRequest::Answer& answer) { if (answer.succeeded()) { ... } });
class DesktopPortalRequest : public QObject {
    Q_OBJECT
public:
    struct Answer {
        uint response = 2; // 0 success, 1 cancelled by the user, 2 any other end
        QVariantMap results;
        QString error; // the D-Bus error of the call itself, when it failed

        bool succeeded() const { return response == 0; }
    };
    using Done = std::function<void(const Answer&)>;

    // "/org/freedesktop/portal/desktop/request/SENDER/TOKEN", SENDER being the caller's unique
    // bus name without its ':' and with each '.' made '_'.
    static QString requestPath(const QString& uniqueName, const QString& token);

    // Sends `call`, whose options hold `token` as "handle_token", and calls `done` once with the
    // answer; never once `context` has gone.
    static void send(QDBusConnection bus, const QDBusMessage& call, const QString& token, QObject* context, Done done);

private slots:
    void receiveResponse(uint response, const QVariantMap& results);

private:
    DesktopPortalRequest(QDBusConnection bus, Done done, QObject* context);
    void listenAt(const QString& path);
    void finish(const Answer& answer);

    QDBusConnection m_bus;
    Done m_done;
    QStringList m_paths;
    bool m_finished = false;
};

} // namespace norvelle
