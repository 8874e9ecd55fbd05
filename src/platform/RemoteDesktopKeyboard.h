#pragma once

#include "platform/PasteChordSender.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <vector>

namespace norvelle {

// Types the paste chord through the XDG RemoteDesktop portal's keyboard. The desktop asks the
// user once per run, on the first chord; the session then lives for the run and every later
// chord goes through it. Where the portal can keep the consent, its restore token is stored so
// the next run need not ask. A refusal, a session the desktop closed or no portal answers false
// for this chord and every later one of the run: the user is not asked twice.
class RemoteDesktopKeyboard : public QObject, public PasteChordSender {
    Q_OBJECT
public:
    explicit RemoteDesktopKeyboard(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    // Ends the session.
    ~RemoteDesktopKeyboard() override;

    QString name() const override;
    void sendPasteChord(std::function<void(bool typed)> done) override;

    // Whether `bus` offers the portal's remote desktop with a keyboard. Never waits: `answer`
    // runs later on this thread, unless `context` goes first.
    static void isOffered(const QDBusConnection& bus, QObject* context, std::function<void(bool offered)> answer);

private slots:
    void onSessionClosed(const QVariantMap& details);

private:
    enum class State {
        idle,
        asking,
        started,
        refused,
    };

    void ask();
    void createSession(uint version);
    void selectDevices(uint version);
    void start();
    void typeChord(std::function<void(bool typed)> done);
    void refuse(const QString& why);

    QDBusConnection m_bus;
    State m_state = State::idle;
    QString m_session;
    // Chords asked for while the user is being asked.
    std::vector<std::function<void(bool typed)>> m_waiting;
};

} // namespace norvelle
