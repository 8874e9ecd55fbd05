#pragma once

#include "platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

namespace norvelle {

// The desktop's GlobalShortcuts portal: one session for the program's life, named by a token
// that stays the same from run to run (the desktop lists the shortcuts under it), bound again
// whenever the shortcuts asked for change. Main thread only.
class PortalGlobalShortcuts : public QObject {
    Q_OBJECT
public:
    // The session handle token, and the name the desktop gives the group of shortcuts.
    static const QString& sessionToken();

    explicit PortalGlobalShortcuts(QDBusConnection bus, QObject* parent = nullptr);

    // Asks, without waiting, whether the bus offers the portal; opens the session when it does.
    void start();
    // The shortcuts the desktop is to hold, in order; bound once the session is open.
    void setShortcuts(const QList<HotKeyDescription>& shortcuts);

signals:
    // The session is open and the desktop took the shortcuts.
    void bound();
    // No portal, or it refused the session or the first binding; `reason` says which.
    void unavailable(const QString& reason);
    // The desktop ran the shortcut of this id.
    void activated(const QString& id);

private slots:
    void receiveActivated(const QDBusMessage& message);

private:
    void createSessionOnceAsked();
    void createSession();
    void bindIfChanged();
    void fail(const QString& reason);

    QDBusConnection m_bus;
    QList<HotKeyDescription> m_wanted;
    std::optional<QList<HotKeyDescription>> m_offered; // what the desktop was last given
    QString m_session; // the session handle, once open
    bool m_started = false;
    bool m_found = false; // the bus offers the portal
    bool m_asked = false; // setShortcuts() was called
    bool m_creating = false;
    bool m_binding = false;
    bool m_failed = false;
    bool m_toldBound = false;
};

} // namespace norvelle
