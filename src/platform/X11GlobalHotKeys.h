#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/SystemLog.h"

#include <QAbstractNativeEventFilter>

#include <map>
#include <optional>
#include <vector>

namespace norvelle {

// Hot keys as passive key grabs on the root window of the X display Qt is connected to; the
// presses arrive among Qt's own X events and are picked out by a native event filter.
class X11GlobalHotKeys : public GlobalHotKeys, private QAbstractNativeEventFilter {
public:
    X11GlobalHotKeys();
    ~X11GlobalHotKeys() override;

    void setPressHandler(PressHandler handler) override;
    HotKeyRegistration registerHotKey(int evdevKeyCode, Modifiers modifiers, quint32 identifier,
        const HotKeyDescription& description = {}) override;
    void unregisterHotKey(HotKeyRef ref) override;

    // The modifier bits the keys set on the display's current keymap.
    struct ModifierBits {
        quint32 numLock = 0;
        quint32 alt = 0;
        quint32 super = 0;
    };

private:
    struct Grab {
        quint32 keycode = 0;
        Modifiers modifiers = 0;
        quint32 modifierMask = 0;
        std::vector<quint32> grabbedMasks; // the mask with every Num Lock / Caps Lock variant
        quint32 identifier = 0;
        bool held = false;
        quint32 lastReleaseTime = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void installFilterIfNeeded();
    void handleKey(bool pressed, quint32 keycode, quint32 state, quint32 time, bool* consumed);
    bool isKeymapChange(const void* event);
    void grabAgain();

    PressHandler m_handler;
    std::map<HotKeyRef, Grab> m_grabs;
    HotKeyRef m_nextRef = 1;
    ModifierBits m_bits;
    // The keyboard extension's event type on Qt's connection, once asked; -1 without it.
    std::optional<int> m_xkbEventType;
    bool m_filterInstalled = false;
    bool m_reportedNoDisplay = false;
    SystemLog m_log;
};

} // namespace norvelle
