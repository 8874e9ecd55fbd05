#include "platform/GlobalHotKeys.h"

#include "platform/SharedServices.h"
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
    // Grabs and the portal session last as long as the shared services do.
    return SharedServices::get<GlobalHotKeys>([]() -> std::unique_ptr<GlobalHotKeys> {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            return std::make_unique<X11GlobalHotKeys>();
        }
        return std::make_unique<WaylandGlobalHotKeys>(QDBusConnection::sessionBus());
    });
}

} // namespace norvelle
