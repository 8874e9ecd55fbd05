#include "platform/WaylandGlobalHotKeys.h"

#include "platform/NotificationCenter.h"

namespace norvelle {

WaylandGlobalHotKeys::WaylandGlobalHotKeys(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_portal(std::move(bus))
    , m_log(QStringLiteral("hotkeys"))
{
    m_keyGrabs.setPressHandler([this](quint32 identifier) { press(identifier); });
    connect(&m_portal, &PortalGlobalShortcuts::bound, this, &WaylandGlobalHotKeys::holdThroughDesktop);
    connect(&m_portal, &PortalGlobalShortcuts::unavailable, this, &WaylandGlobalHotKeys::keepKeyGrabs);
    connect(&m_portal, &PortalGlobalShortcuts::reopening, this, &WaylandGlobalHotKeys::grabWhileReopening);
    connect(&m_portal, &PortalGlobalShortcuts::triggersReported, this,
        [] { NotificationCenter::defaultCenter().post(desktopTriggersChangedNotification()); });
    connect(&m_portal, &PortalGlobalShortcuts::activated, this, [this](const QString& id) {
        for (const auto& [ref, hotKey] : m_hotKeys) {
            if (hotKey.description.id == id) {
                press(hotKey.identifier);
                return;
            }
        }
    });
    m_portal.start();
}

void WaylandGlobalHotKeys::setPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

HotKeyRegistration WaylandGlobalHotKeys::registerHotKey(int evdevKeyCode, Modifiers modifiers, quint32 identifier,
    const HotKeyDescription& description)
{
    HotKey hotKey {evdevKeyCode, modifiers, identifier, description};
    if (m_route != HotKeyRoute::desktopShortcuts) {
        const HotKeyRegistration grab = m_keyGrabs.registerHotKey(evdevKeyCode, modifiers, identifier);
        // Until the portal has answered, the desktop may still take a key another X client holds.
        if (m_settled && grab.error == HotKeyError::heldByAnotherProgram) {
            return grab;
        }
        hotKey.grab = grab.ref;
    }
    const HotKeyRef ref = m_nextRef++;
    m_hotKeys[ref] = hotKey;
    offerToDesktop();
    return {ref, HotKeyError::none};
}

void WaylandGlobalHotKeys::unregisterHotKey(HotKeyRef ref)
{
    const auto found = m_hotKeys.find(ref);
    if (found == m_hotKeys.end()) {
        return;
    }
    if (found->second.grab != 0) {
        m_keyGrabs.unregisterHotKey(found->second.grab);
    }
    m_hotKeys.erase(found);
    offerToDesktop();
}

// A registration pass unregisters and registers each key in turn: the desktop is given the
// whole set once the pass is over.
void WaylandGlobalHotKeys::offerToDesktop()
{
    if (m_offerQueued) {
        return;
    }
    m_offerQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_offerQueued = false;
            QList<HotKeyDescription> shortcuts;
            for (const auto& [ref, hotKey] : m_hotKeys) {
                if (!hotKey.description.id.isEmpty()) {
                    shortcuts << hotKey.description;
                }
            }
            m_portal.setShortcuts(shortcuts);
        },
        Qt::QueuedConnection);
}

void WaylandGlobalHotKeys::holdThroughDesktop()
{
    // The desktop's keys reach every window; a grab beside them would fire twice in ours.
    for (auto& [ref, hotKey] : m_hotKeys) {
        if (hotKey.grab != 0) {
            m_keyGrabs.unregisterHotKey(hotKey.grab);
            hotKey.grab = 0;
        }
    }
    m_settled = true;
    m_reopening = false;
    m_lostDesktop = false;
    m_route = HotKeyRoute::desktopShortcuts;
    m_log.notice(QStringLiteral("Hot keys: held by the desktop through its GlobalShortcuts portal, as the group \"%1\".")
                     .arg(PortalGlobalShortcuts::sessionToken()));
    NotificationCenter::defaultCenter().post(hotKeyRouteChangedNotification());
}

void WaylandGlobalHotKeys::keepKeyGrabs(const QString& reason)
{
    m_settled = true;
    m_lostDesktop = m_reopening;
    m_log.notice(QStringLiteral("Hot keys: X key grabs, which work only while a Norvelle window has the keyboard (%1).").arg(reason));
    NotificationCenter::defaultCenter().post(hotKeyRouteChangedNotification());
}

void WaylandGlobalHotKeys::grabWhileReopening(const QString& reason)
{
    m_reopening = true;
    if (m_route == HotKeyRoute::desktopShortcuts) {
        m_route = HotKeyRoute::focusedKeyGrabs;
        for (auto& [ref, hotKey] : m_hotKeys) {
            hotKey.grab = m_keyGrabs.registerHotKey(hotKey.evdevKeyCode, hotKey.modifiers, hotKey.identifier).ref;
        }
        NotificationCenter::defaultCenter().post(hotKeyRouteChangedNotification());
    }
    m_log.notice(QStringLiteral("Hot keys: %1; X key grabs stand in while the desktop's GlobalShortcuts session is opened again.").arg(reason));
}

std::optional<QString> WaylandGlobalHotKeys::desktopTrigger(const QString& id) const
{
    const auto& triggers = m_portal.triggers();
    if (m_route != HotKeyRoute::desktopShortcuts || !triggers) {
        return std::nullopt;
    }
    return triggers->value(id);
}

void WaylandGlobalHotKeys::press(quint32 identifier)
{
    if (m_handler) {
        m_handler(identifier);
    }
}

} // namespace norvelle
