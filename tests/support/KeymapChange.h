#pragma once

#include <QString>
#include <QTemporaryDir>

namespace norvelle::test {

// Changes the X server's keymap the way a program that loads its own keymap does (Xwayland after
// a virtual keyboard typed, xmodmap): a key symbol onto another key, a modifier onto another
// modifier bit. Every X client is sent MappingNotify. The keymap the server had comes back when
// this goes.
class KeymapChange {
public:
    KeymapChange();
    ~KeymapChange();
    KeymapChange(const KeymapChange&) = delete;
    KeymapChange& operator=(const KeymapChange&) = delete;

    // Whether the keymap was saved, so it can be put back.
    bool isSaved() const { return m_saved; }

    // Takes `keysym` off its key and puts it on the unused key `keycode`; returns whether the
    // server took it.
    bool moveKeysym(unsigned long keysym, int keycode);
    // Makes the key of `keysym` set modifier bit `modifier` (0 Shift ... 7 Mod5) instead of the
    // one it set; returns whether the server took it.
    bool moveModifier(unsigned long keysym, int modifier);

private:
    QTemporaryDir m_dir;
    QString m_savedKeymap;
    bool m_saved = false;
};

} // namespace norvelle::test
