#include "platform/X11GlobalHotKeys.h"

#include "platform/ApplicationDisplay.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <optional>

namespace norvelle {

namespace {

// X keycodes are the kernel's input codes shifted by 8.
constexpr int evdevToXKeycodeOffset = 8;

Display* qtDisplay()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application) {
        return nullptr;
    }
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

using ModifierBits = X11GlobalHotKeys::ModifierBits;

// The modifiers a hot key is told apart by; lock keys and the rest are ignored.
quint32 significantModifiers(const ModifierBits& bits)
{
    return ShiftMask | ControlMask | bits.alt | bits.super;
}

quint32 xModifierMask(GlobalHotKeys::Modifiers modifiers, const ModifierBits& bits)
{
    quint32 mask = 0;
    if (modifiers & GlobalHotKeys::shift) {
        mask |= ShiftMask;
    }
    if (modifiers & GlobalHotKeys::control) {
        mask |= ControlMask;
    }
    if (modifiers & GlobalHotKeys::alt) {
        mask |= bits.alt;
    }
    if (modifiers & GlobalHotKeys::super) {
        mask |= bits.super;
    }
    return mask;
}

// Read from the server each time, not from Xlib's cache: Qt reads this connection's events, so
// Xlib never hears of a keymap change. Alt and Super keep their usual bits where no key sets one.
ModifierBits readModifierBits(Display* display)
{
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int symsPerKey = 0;
    KeySym* syms = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &symsPerKey);
    XModifierKeymap* map = XGetModifierMapping(display);
    const auto bitOf = [&](std::initializer_list<KeySym> wanted) -> quint32 {
        for (int modifier = Mod1MapIndex; map && syms && modifier <= Mod5MapIndex; ++modifier) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                const int key = map->modifiermap[modifier * map->max_keypermod + i];
                if (key < minKeycode || key > maxKeycode) {
                    continue;
                }
                const KeySym* keySyms = syms + (key - minKeycode) * symsPerKey;
                if (std::any_of(keySyms, keySyms + symsPerKey,
                        [&](KeySym sym) { return std::find(wanted.begin(), wanted.end(), sym) != wanted.end(); })) {
                    return 1u << modifier;
                }
            }
        }
        return 0;
    };
    ModifierBits bits;
    bits.numLock = bitOf({XK_Num_Lock});
    bits.alt = bitOf({XK_Alt_L, XK_Alt_R});
    bits.super = bitOf({XK_Super_L, XK_Super_R});
    bits.alt = bits.alt ? bits.alt : Mod1Mask;
    bits.super = bits.super ? bits.super : Mod4Mask;
    if (map) {
        XFreeModifiermap(map);
    }
    if (syms) {
        XFree(syms);
    }
    return bits;
}

std::vector<quint32> lockVariants(quint32 mask, quint32 numLock)
{
    std::vector<quint32> masks {mask, mask | numLock, mask | LockMask, mask | numLock | LockMask};
    std::sort(masks.begin(), masks.end());
    masks.erase(std::unique(masks.begin(), masks.end()), masks.end());
    return masks;
}

// Set while a grab is being checked: the error handler has no user data.
bool grabRefused = false;

int recordGrabError(Display*, XErrorEvent* event)
{
    if (event->error_code == BadAccess) {
        grabRefused = true;
    }
    return 0;
}

void ungrab(Display* display, quint32 keycode, const std::vector<quint32>& masks)
{
    const Window root = DefaultRootWindow(display);
    for (quint32 mask : masks) {
        XUngrabKey(display, int(keycode), mask, root);
    }
    // Sent is not yet done: the server may still take another program's grab of the key first.
    XSync(display, False);
}

// Grabs the key with every mask; a grab another client holds fails with BadAccess, reported
// asynchronously: sync first so only our own grabs' errors reach the temporary handler, and sync
// again to collect them. Refused, nothing of it stays grabbed.
bool grab(Display* display, quint32 keycode, const std::vector<quint32>& masks)
{
    const Window root = DefaultRootWindow(display);
    XSync(display, False);
    grabRefused = false;
    XErrorHandler previous = XSetErrorHandler(recordGrabError);
    for (quint32 mask : masks) {
        XGrabKey(display, int(keycode), mask, root, False, GrabModeAsync, GrabModeAsync);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabRefused) {
        ungrab(display, keycode, masks);
    }
    return !grabRefused;
}

} // namespace

X11GlobalHotKeys::X11GlobalHotKeys()
    : m_log(QStringLiteral("hotkeys"))
{
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    if (m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void X11GlobalHotKeys::setPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
    installFilterIfNeeded();
}

void X11GlobalHotKeys::installFilterIfNeeded()
{
    if (!m_filterInstalled && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
}

HotKeyRegistration X11GlobalHotKeys::registerHotKey(int evdevKeyCode, Modifiers modifiers, quint32 identifier,
    const HotKeyDescription&)
{
    Display* display = qtDisplay();
    if (!display) {
        if (!m_reportedNoDisplay) {
            m_reportedNoDisplay = true;
            m_log.notice(hotKeyErrorMessage(HotKeyError::noDisplay));
        }
        return {0, HotKeyError::noDisplay};
    }
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    const int keycode = evdevKeyCode + evdevToXKeycodeOffset;
    if (evdevKeyCode <= 0 || keycode < minKeycode || keycode > maxKeycode) {
        return {0, HotKeyError::unknownKey};
    }
    installFilterIfNeeded();

    m_bits = readModifierBits(display);
    const quint32 mask = xModifierMask(modifiers, m_bits);
    const std::vector<quint32> masks = lockVariants(mask, m_bits.numLock);
    if (!grab(display, quint32(keycode), masks)) {
        return {0, HotKeyError::heldByAnotherProgram};
    }

    const HotKeyRef ref = m_nextRef++;
    m_grabs[ref] = Grab {quint32(keycode), modifiers, mask, masks, identifier};
    return {ref, HotKeyError::none};
}

void X11GlobalHotKeys::unregisterHotKey(HotKeyRef ref)
{
    const auto grab = m_grabs.find(ref);
    if (grab == m_grabs.end()) {
        return;
    }
    if (Display* display = qtDisplay()) {
        ungrab(display, grab->second.keycode, grab->second.grabbedMasks);
    }
    m_grabs.erase(grab);
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || m_grabs.empty()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (isKeymapChange(event)) {
        // Qt takes the event too.
        grabAgain();
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    bool consumed = false;
    handleKey(type == XCB_KEY_PRESS, key->detail, key->state, key->time, &consumed);
    return consumed;
}

void X11GlobalHotKeys::handleKey(bool pressed, quint32 keycode, quint32 state, quint32 time, bool* consumed)
{
    std::optional<quint32> fired;
    for (auto& [ref, grab] : m_grabs) {
        if (grab.keycode != keycode) {
            continue;
        }
        const bool modifiersMatch = (state & significantModifiers(m_bits)) == grab.modifierMask;
        if (!pressed) {
            // Modifiers may already be up when a hot key is released, so a held hot key takes
            // its release whatever they are; a release typed into our own windows passes on.
            if (grab.held || modifiersMatch) {
                *consumed = true;
            }
            grab.held = false;
            grab.lastReleaseTime = time;
            continue;
        }
        if (!modifiersMatch) {
            continue;
        }
        *consumed = true;
        // Auto-repeat: either presses without releases, or a release and a press that share
        // one timestamp. Only the first press of a hold counts.
        const bool repeat = grab.held || (grab.lastReleaseTime != 0 && grab.lastReleaseTime == time);
        grab.held = true;
        if (!repeat) {
            fired = grab.identifier;
        }
    }
    if (fired && m_handler) {
        m_handler(*fired);
    }
}

// The server tells a client of a new keymap in the core event, or, once the client has taken up
// the keyboard extension as Qt has, in its events alone.
bool X11GlobalHotKeys::isKeymapChange(const void* message)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        return static_cast<const xcb_mapping_notify_event_t*>(message)->request != XCB_MAPPING_POINTER;
    }
    if (!m_xkbEventType) {
        m_xkbEventType = keyboardExtensionEventType(qtDisplay());
    }
    const quint8 xkbType = static_cast<const quint8*>(message)[1];
    return type == *m_xkbEventType && (xkbType == XkbNewKeyboardNotify || xkbType == XkbMapNotify);
}

// The modifier bits may have moved (Num Lock, Super on another ModN): each hot key whose masks
// changed is grabbed again with the bits it now takes. Keys keep their codes, which name
// physical keys.
void X11GlobalHotKeys::grabAgain()
{
    Display* display = qtDisplay();
    if (!display) {
        return;
    }
    m_bits = readModifierBits(display);
    for (auto& [ref, held] : m_grabs) {
        const quint32 mask = xModifierMask(held.modifiers, m_bits);
        const std::vector<quint32> masks = lockVariants(mask, m_bits.numLock);
        if (mask == held.modifierMask && masks == held.grabbedMasks) {
            continue;
        }
        ungrab(display, held.keycode, held.grabbedMasks);
        held.modifierMask = mask;
        held.grabbedMasks = masks;
        if (!grab(display, held.keycode, masks)) {
            held.grabbedMasks.clear();
            m_log.notice(QStringLiteral("After the keymap changed, another program holds a hot key's combination"));
        }
    }
}

} // namespace norvelle
