#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace norvelle {

// Why a hot key could not be registered.
enum class HotKeyError {
    none,
    noDisplay, // no X display (offscreen, or Wayland without XWayland)
    heldByAnotherProgram,
    unknownKey, // the key code has no key on this keyboard
};

QString hotKeyErrorMessage(HotKeyError error);

// What a desktop that holds hot keys itself is told of one: an id that stays the same from run
// to run, what the key does, and the keys in the desktop shortcut notation ("SHIFT+LOGO+v").
struct HotKeyDescription {
    QString id;
    QString title;
    QString trigger;

    bool operator==(const HotKeyDescription&) const = default;
};

// Which way the hot keys reach this program.
enum class HotKeyRoute {
    keyGrabs, // an X11 session: X key grabs, whichever window has the keyboard
    desktopShortcuts, // a Wayland session whose desktop holds them (the GlobalShortcuts portal)
    focusedKeyGrabs, // a Wayland session without: X key grabs, only while an X window has the keyboard
};

// Posted on the default notification centre, without object or user info, when the route of
// GlobalHotKeys::system() changes.
const QString& hotKeyRouteChangedNotification();

// Posted the same way when what the desktop reports of the keys it holds for us changes.
const QString& desktopTriggersChangedNotification();

// A registered hot key; 0 is never one.
using HotKeyRef = quint64;

struct HotKeyRegistration {
    HotKeyRef ref = 0;
    HotKeyError error = HotKeyError::none;

    bool succeeded() const { return error == HotKeyError::none; }
};

// System-wide hot keys: a key combination that reaches this program whichever window has the
// keyboard. A key is named by its Linux input (evdev) code, so a hot key follows the physical
// key whatever keyboard layout is active. Main thread only.
class GlobalHotKeys {
public:
    enum Modifier : quint32 {
        shift = 1 << 0,
        control = 1 << 1,
        alt = 1 << 2,
        super = 1 << 3,
    };
    using Modifiers = quint32;
    // Receives the identifier given at registration, on the main thread.
    using PressHandler = std::function<void(quint32 identifier)>;

    virtual ~GlobalHotKeys() = default;

    // X key grabs on the display the application runs on; in a Wayland session the desktop's
    // GlobalShortcuts portal where it offers one, the grabs until then and where it does not.
    static GlobalHotKeys& system();

    // Replaces the handler that receives every press of a registered hot key.
    virtual void setPressHandler(PressHandler handler) = 0;

    // Grabs `modifiers` + the key whatever the state of Num Lock and Caps Lock. A combination
    // another program holds is refused, and then nothing of it stays grabbed. A desktop that
    // holds hot keys itself is given `description` instead.
    virtual HotKeyRegistration registerHotKey(int evdevKeyCode, Modifiers modifiers, quint32 identifier,
        const HotKeyDescription& description = {})
        = 0;

    virtual void unregisterHotKey(HotKeyRef ref) = 0;

    virtual HotKeyRoute route() const { return HotKeyRoute::keyGrabs; }
    // Where the desktop holds the hot keys: the keys it reports for the one described by `id`,
    // in its own words ("Meta+Shift+K"), empty when it gives it none. None before it says.
    virtual std::optional<QString> desktopTrigger(const QString& id) const
    {
        Q_UNUSED(id);
        return std::nullopt;
    }
    // Whether the desktop held the hot keys earlier in this run and lost them since.
    virtual bool lostDesktop() const { return false; }
};

} // namespace norvelle
