#pragma once

#include <QString>

namespace norvelle::test {

// The X server's keyboard switched to another layout (an xkb name such as "th") while this
// lives, and back to the one it had after. xdotool types what the layout has from its own keys,
// as a user of that layout does; a character the layout lacks it puts on a key for an instant,
// and Qt, reading the key map when told of the change, may find it already gone.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const QString& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Whether the server took the layout.
    bool isSet() const { return m_set; }

private:
    QString m_previous;
    bool m_set = false;
};

} // namespace norvelle::test
