#include "support/KeymapChange.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace norvelle::test {

KeymapChange::KeymapChange()
    : m_display(XOpenDisplay(nullptr))
{
}

KeymapChange::~KeymapChange()
{
    auto* display = static_cast<Display*>(m_display);
    if (!display) {
        return;
    }
    // Last changed, first put back.
    for (auto key = m_keysBefore.crbegin(); key != m_keysBefore.crend(); ++key) {
        QList<KeySym> keysyms(key->keysyms.cbegin(), key->keysyms.cend());
        XChangeKeyboardMapping(display, key->keycode, int(keysyms.size()), keysyms.data(), 1);
    }
    if (auto* modifiers = static_cast<XModifierKeymap*>(m_modifiersBefore)) {
        XSetModifierMapping(display, modifiers);
        XFreeModifiermap(modifiers);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

void KeymapChange::remember(int keycode)
{
    auto* display = static_cast<Display*>(m_display);
    int perKey = 0;
    KeySym* keysyms = XGetKeyboardMapping(display, KeyCode(keycode), 1, &perKey);
    m_keysBefore.append({keycode, QList<unsigned long>(keysyms, keysyms + perKey)});
    XFree(keysyms);
}

bool KeymapChange::moveKeysym(unsigned long keysym, int keycode)
{
    auto* display = static_cast<Display*>(m_display);
    const KeyCode old = display ? XKeysymToKeycode(display, keysym) : 0;
    if (old == 0) {
        return false;
    }
    remember(old);
    remember(keycode);
    KeySym none = NoSymbol;
    KeySym moved = keysym;
    XChangeKeyboardMapping(display, old, 1, &none, 1);
    XChangeKeyboardMapping(display, keycode, 1, &moved, 1);
    XSync(display, False);
    return true;
}

bool KeymapChange::removeKeysym(unsigned long keysym)
{
    auto* display = static_cast<Display*>(m_display);
    if (!display) {
        return false;
    }
    int minimum = 0;
    int maximum = 0;
    XDisplayKeycodes(display, &minimum, &maximum);
    bool removed = false;
    for (int key = minimum; key <= maximum; ++key) {
        int perKey = 0;
        KeySym* keysyms = XGetKeyboardMapping(display, KeyCode(key), 1, &perKey);
        QList<KeySym> mapping(keysyms, keysyms + perKey);
        XFree(keysyms);
        if (!mapping.contains(KeySym(keysym))) {
            continue;
        }
        remember(key);
        std::replace(mapping.begin(), mapping.end(), KeySym(keysym), KeySym(NoSymbol));
        XChangeKeyboardMapping(display, key, perKey, mapping.data(), 1);
        removed = true;
    }
    XSync(display, False);
    return removed;
}

bool KeymapChange::moveModifier(unsigned long keysym, int modifier)
{
    auto* display = static_cast<Display*>(m_display);
    const KeyCode key = display ? XKeysymToKeycode(display, keysym) : 0;
    if (key == 0) {
        return false;
    }
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!m_modifiersBefore) {
        m_modifiersBefore = XGetModifierMapping(display);
    }
    for (int bit = 0; bit < 8; ++bit) {
        map = XDeleteModifiermapEntry(map, key, bit);
    }
    map = XInsertModifiermapEntry(map, key, modifier);
    const bool taken = XSetModifierMapping(display, map) == MappingSuccess;
    XFreeModifiermap(map);
    XSync(display, False);
    return taken;
}

} // namespace norvelle::test
