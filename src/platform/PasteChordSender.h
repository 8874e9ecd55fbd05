#pragma once

#include <QString>

#include <functional>

namespace norvelle {

// One way of typing the paste chord (Shift+Insert) into the native Wayland window that has the
// keyboard: a virtual keyboard, the compositor's fake input, or the remote desktop portal.
class PasteChordSender {
public:
    virtual ~PasteChordSender() = default;
    // Names the way for the log ("zwp_virtual_keyboard_v1", ...).
    virtual QString name() const = 0;
    // Types the chord once. `done` runs on the main thread, false when nothing was typed (the
    // user refused, the compositor went away): the caller then tells the user to paste.
    virtual void sendPasteChord(std::function<void(bool typed)> done) = 0;
};

} // namespace norvelle
