#include "platform/GlobalHotKeys.h"

#include "platform/WaylandGlobalHotKeys.h"
#include "platform/X11GlobalHotKeys.h"

#include <QDBusConnection>

namespace norvelle {

QString hotKeyErrorMessage(HotKeyError error)
{
    switch (error) {
    case HotKeyError::none:
        return {};
    case HotKeyError::noDisplay:
        return QStringLiteral("Global hot keys need an X display, and none is available.");
    case HotKeyError::heldByAnotherProgram:
        return QStringLiteral("Another program already uses this key combination.");
    case HotKeyError::unknownKey:
        return QStringLiteral("This keyboard has no such key.");
    }
    return {};
}

const QString& hotKeyRouteChangedNotification()
{
    static const QString name = QStringLiteral("norvelleHotKeyRouteChanged");
    return name;
}

const QString& desktopTriggersChangedNotification()
{
    static const QString name = QStringLiteral("norvelleDesktopTriggersChanged");
    return name;
}

GlobalHotKeys& GlobalHotKeys::system()
{
    // Kept for the life of the process: grabs and the portal session last until it ends.
    static GlobalHotKeys* hotKeys = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        ? static_cast<GlobalHotKeys*>(new X11GlobalHotKeys)
        : new WaylandGlobalHotKeys(QDBusConnection::sessionBus());
    return *hotKeys;
}

} // namespace norvelle
