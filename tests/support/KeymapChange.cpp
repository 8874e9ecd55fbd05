#include "support/KeymapChange.h"

#include <QProcess>

#include <X11/Xlib.h>

#include <memory>

namespace norvelle::test {

namespace {

using DisplayConnection = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

DisplayConnection openDisplay()
{
    return {XOpenDisplay(nullptr), &XCloseDisplay};
}

QString displayName()
{
    return qEnvironmentVariable("DISPLAY");
}

} // namespace

KeymapChange::KeymapChange()
    : m_savedKeymap(m_dir.filePath(QStringLiteral("keymap.xkb")))
{
    m_saved = QProcess::execute(QStringLiteral("xkbcomp"), {"-xkb", displayName(), m_savedKeymap}) == 0;
}

KeymapChange::~KeymapChange()
{
    if (m_saved) {
        QProcess::execute(QStringLiteral("xkbcomp"), {m_savedKeymap, displayName()});
    }
}

bool KeymapChange::moveKeysym(unsigned long keysym, int keycode)
{
    const DisplayConnection display = openDisplay();
    const KeyCode old = display ? XKeysymToKeycode(display.get(), keysym) : 0;
    if (old == 0) {
        return false;
    }
    KeySym none = NoSymbol;
    KeySym moved = keysym;
    XChangeKeyboardMapping(display.get(), old, 1, &none, 1);
    XChangeKeyboardMapping(display.get(), keycode, 1, &moved, 1);
    XSync(display.get(), False);
    return true;
}

bool KeymapChange::moveModifier(unsigned long keysym, int modifier)
{
    const DisplayConnection display = openDisplay();
    const KeyCode key = display ? XKeysymToKeycode(display.get(), keysym) : 0;
    if (key == 0) {
        return false;
    }
    XModifierKeymap* map = XGetModifierMapping(display.get());
    for (int bit = 0; bit < 8; ++bit) {
        map = XDeleteModifiermapEntry(map, key, bit);
    }
    map = XInsertModifiermapEntry(map, key, modifier);
    const bool taken = XSetModifierMapping(display.get(), map) == MappingSuccess;
    XFreeModifiermap(map);
    XSync(display.get(), False);
    return taken;
}

} // namespace norvelle::test
