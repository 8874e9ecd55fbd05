#pragma once

#include <QList>

namespace norvelle::test {

// Changes the X server's keymap the way a program that loads its own keymap does (Xwayland after
// a virtual keyboard typed, xmodmap): a key symbol onto another key, a modifier onto another
// modifier bit. Every X client is told. What was changed is put back when this goes.
class KeymapChange {
public:
    KeymapChange();
    ~KeymapChange();
    KeymapChange(const KeymapChange&) = delete;
    KeymapChange& operator=(const KeymapChange&) = delete;

    // Takes `keysym` off its key and puts it on the unused key `keycode`; returns whether the
    // server took it.
    bool moveKeysym(unsigned long keysym, int keycode);
    // Takes `keysym` off every key that has it; returns whether one had it.
    bool removeKeysym(unsigned long keysym);
    // Makes the key of `keysym` set modifier bit `modifier` (0 Shift ... 7 Mod5) instead of the
    // one it set; returns whether the server took it.
    bool moveModifier(unsigned long keysym, int modifier);

private:
    struct KeyBefore {
        int keycode;
        QList<unsigned long> keysyms;
    };
    void remember(int keycode);

    void* m_display;
    void* m_modifiersBefore = nullptr;
    QList<KeyBefore> m_keysBefore;
};

} // namespace norvelle::test
