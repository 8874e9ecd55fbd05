#pragma once

#include "platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace norvelle {

// The desktop's GlobalShortcuts portal: one session, named by a token that stays the same from
// run to run (the desktop lists the shortcuts under it), bound again whenever the shortcuts
// asked for change, and opened again when the portal or its back-end ends and the session goes
// with it. Main thread only.
class PortalGlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // The session handle token, and the name the desktop gives the group of shortcuts.
    static const QString& sessionToken();

    explicit PortalGlobalShortcuts(QDBusConnection bus, QObject* parent = nullptr);
    // Closes the open session: the portal keeps it under our token and would refuse the next.
    ~PortalGlobalShortcuts() override;

    // Asks, without waiting, whether the bus offers the portal; opens the session when it does.
    void start();
    // The shortcuts the desktop is to hold, in order; bound once the session is open.
    void setShortcuts(const QList<HotKeyDescription>& shortcuts);
    // What the desktop last reported it binds, by shortcut id: its own words for the keys
    // ("Meta+Shift+K"), empty for a shortcut it gives none. None before its first report.
    const std::optional<QMap<QString, QString>>& triggers() const { return m_triggers; }

signals:
    // The session is open and the desktop took the shortcuts.
    void bound();
    // No portal, or it refused the session or the first binding; `reason` says which.
    void unavailable(const QString& reason);
    // The session is gone, or the portal is back after that; a new one is on its way.
    void reopening(const QString& reason);
    // triggers() changed.
    void triggersReported();
    // The desktop ran the shortcut of this id.
    void activated(const QString& id);

private slots:
    void receiveActivated(const QDBusMessage& message);
    void receiveShortcutsChanged(const QDBusMessage& message);

private:
    void createSessionOnceAsked();
    void createSession();
    void bindIfChanged();
    // Asks the desktop what it holds for the session and keeps its answer; `then` learns whether
    // the session answered.
    void listShortcuts(const std::function<void(bool answered)>& then = {});
    void report(const QVariant& shortcuts);
    void checkSession(const QString& service, const QString& oldOwner, const QString& newOwner);
    void reopen(const QString& reason);
    void fail(const QString& reason);
    bool isOurs(const QVariant& session) const;

    QDBusConnection m_bus;
    QList<HotKeyDescription> m_wanted;
    std::optional<QList<HotKeyDescription>> m_offered; // what the desktop was last given
    QString m_session; // the session handle, once open
    std::optional<QMap<QString, QString>> m_triggers;
    QDBusServiceWatcher m_owners; // the portal and the back-ends behind it
    int m_generation = 0; // rises with each session, so answers about an older one are dropped
    bool m_started = false;
    bool m_found = false; // the bus offers the portal
    bool m_asked = false; // setShortcuts() was called
    bool m_creating = false;
    bool m_binding = false;
    bool m_failed = false;
    bool m_toldBound = false;
    bool m_checking = false;
    bool m_lost = false; // a session ended under us and no new one is open
};

} // namespace norvelle
