#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/PortalGlobalShortcuts.h"
#include "platform/SystemLog.h"
#include "platform/X11GlobalHotKeys.h"

#include <QDBusConnection>
#include <QObject>

#include <map>

namespace norvelle {

// Hot keys in a Wayland session. X key grabs reach this program only while one of its X
// windows has the keyboard, so the desktop is asked to hold them through its GlobalShortcuts
// portal; the grabs stand in until it answers, while its session is opened again after the
// portal ended, and stay where it has no portal or refuses.
class WaylandGlobalHotKeys : public QObject, public GlobalHotKeys {
    Q_OBJECT
public:
    // Asks the portal on `bus` at once, without waiting for it.
    explicit WaylandGlobalHotKeys(QDBusConnection bus, QObject* parent = nullptr);

    void setPressHandler(PressHandler handler) override;
    HotKeyRegistration registerHotKey(int evdevKeyCode, Modifiers modifiers, quint32 identifier,
        const HotKeyDescription& description = {}) override;
    void unregisterHotKey(HotKeyRef ref) override;
    HotKeyRoute route() const override { return m_route; }
    std::optional<QString> desktopTrigger(const QString& id) const override;
    bool lostDesktop() const override { return m_lostDesktop; }
    // Whether the portal has answered one way or the other.
    bool isSettled() const { return m_settled; }

private:
    struct HotKey {
        int evdevKeyCode = 0;
        Modifiers modifiers = 0;
        quint32 identifier = 0;
        HotKeyDescription description;
        HotKeyRef grab = 0;
    };

    void holdThroughDesktop();
    void keepKeyGrabs(const QString& reason);
    void grabWhileReopening(const QString& reason);
    void offerToDesktop();
    void press(quint32 identifier);

    X11GlobalHotKeys m_keyGrabs;
    PortalGlobalShortcuts m_portal;
    PressHandler m_handler;
    std::map<HotKeyRef, HotKey> m_hotKeys;
    HotKeyRef m_nextRef = 1;
    HotKeyRoute m_route = HotKeyRoute::focusedKeyGrabs;
    bool m_settled = false;
    bool m_reopening = false; // the desktop's session ended, a new one is asked for
    bool m_lostDesktop = false; // and the desktop refused it
    bool m_offerQueued = false;
    SystemLog m_log;
};

} // namespace norvelle
