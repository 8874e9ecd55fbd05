#pragma once

#include "platform/PasteChordSender.h"

#include <QByteArray>

#include <memory>

struct wl_keyboard;
struct zwp_virtual_keyboard_v1;

namespace norvelle {

class WaylandConnection;

// Types the paste chord through a keyboard of our own on the compositor's seat (the virtual
// keyboard protocol of wlroots compositors such as sway). It carries the seat's own keymap where
// that has Shift and Insert, so programs, XWayland among them, keep the user's layout after it
// has typed.
class VirtualKeyboard : public PasteChordSender {
public:
    // Null when `connection` does not offer virtual keyboards.
    static std::unique_ptr<VirtualKeyboard> offeredBy(WaylandConnection* connection);
    ~VirtualKeyboard() override;

    QString name() const override;
    void sendPasteChord(std::function<void(bool typed)> done) override;

private:
    explicit VirtualKeyboard(WaylandConnection* connection);
    bool followSeatKeymap();
    bool uploadKeymap();

    static void onKeymap(void* data, wl_keyboard* keyboard, quint32 format, qint32 fd, quint32 size);

    WaylandConnection* m_connection;
    wl_keyboard* m_seatKeyboard = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    // The seat's current keymap (XKB text); empty while the seat has no keyboard of its own.
    QByteArray m_seatKeymap;
    QByteArray m_uploadedKeymap;
};

} // namespace norvelle
