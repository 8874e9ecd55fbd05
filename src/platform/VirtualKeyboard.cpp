#include "platform/VirtualKeyboard.h"

#include "platform/WaylandConnection.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1-client.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace norvelle {

namespace {

// Evdev key codes, as the protocol's key request takes them.
constexpr quint32 leftShiftKey = 42;
constexpr quint32 insertKey = 110;
// Shift is the first of the real modifiers in every XKB keymap.
constexpr quint32 shiftMask = 1;

// XKB key codes are the evdev ones plus 8.
constexpr xkb_keycode_t xkbOffset = 8;

// Whether `keymap` has Shift and Insert on their keys: another virtual keyboard (a typing tool,
// an on-screen keyboard) may have left the seat a keymap of its own making.
bool hasChordKeys(xkb_context* context, const QByteArray& keymapText)
{
    xkb_keymap* keymap = xkb_keymap_new_from_string(context, keymapText.constData(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        return false;
    }
    const auto firstSymbol = [keymap](quint32 key) {
        const xkb_keysym_t* symbols = nullptr;
        return xkb_keymap_key_get_syms_by_level(keymap, key + xkbOffset, 0, 0, &symbols) > 0 ? symbols[0] : XKB_KEY_NoSymbol;
    };
    const bool has = firstSymbol(leftShiftKey) == XKB_KEY_Shift_L && firstSymbol(insertKey) == XKB_KEY_Insert;
    xkb_keymap_unref(keymap);
    return has;
}

// The seat's keymap where it types the chord, so programs keep the user's layout; else the
// system's default layout, complete, as GTK programs ignore the chord from a keymap with no
// more than Shift and Insert.
QByteArray chordKeymap(const QByteArray& seatKeymap)
{
    QByteArray text;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) {
        return text;
    }
    if (!seatKeymap.isEmpty() && hasChordKeys(context, seatKeymap)) {
        text = seatKeymap;
    } else if (xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)) {
        if (char* written = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1)) {
            text = written;
            free(written);
        }
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return text;
}

quint32 nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return quint32(clock.elapsed());
}

// A sealed in-memory file holding `keymap` and its terminating NUL, which the compositor
// reads the keymap up to; -1 when none can be made.
int sealedKeymapFile(const QByteArray& keymap)
{
    const int fd = memfd_create("norvelle-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return -1;
    }
    const qsizetype size = keymap.size() + 1;
    qsizetype written = 0;
    while (written < size) {
        const ssize_t n = write(fd, keymap.constData() + written, size_t(size - written));
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += n;
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::offeredBy(WaylandConnection* connection)
{
    if (!connection || !connection->seat() || connection->versionOf(zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        return nullptr;
    }
    return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(connection));
}

VirtualKeyboard::VirtualKeyboard(WaylandConnection* connection)
    : m_connection(connection)
{
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (m_keyboard) {
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    }
    if (m_seatKeyboard) {
        wl_keyboard_destroy(m_seatKeyboard);
    }
    m_connection->flush();
}

QString VirtualKeyboard::name() const
{
    return QStringLiteral("the compositor's virtual keyboard (zwp_virtual_keyboard_v1)");
}

void VirtualKeyboard::onKeymap(void* data, wl_keyboard*, quint32 format, qint32 fd, quint32 size)
{
    auto* self = static_cast<VirtualKeyboard*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            self->m_seatKeymap = QByteArray(static_cast<const char*>(mapped), qstrnlen(static_cast<const char*>(mapped), size));
            munmap(mapped, size);
        }
    }
    close(fd);
}

// The keymap arrives on the next round trip, and again whenever the user changes it.
bool VirtualKeyboard::followSeatKeymap()
{
    if (m_seatKeyboard || !(m_connection->seatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD)) {
        return true;
    }
    static const wl_keyboard_listener seatKeyboardListener {
        &VirtualKeyboard::onKeymap,
        [](void*, wl_keyboard*, quint32, wl_surface*, wl_array*) {},
        [](void*, wl_keyboard*, quint32, wl_surface*) {},
        [](void*, wl_keyboard*, quint32, quint32, quint32, quint32) {},
        [](void*, wl_keyboard*, quint32, quint32, quint32, quint32, quint32) {},
        [](void*, wl_keyboard*, qint32, qint32) {},
    };
    m_seatKeyboard = wl_seat_get_keyboard(m_connection->seat());
    wl_keyboard_add_listener(m_seatKeyboard, &seatKeyboardListener, this);
    return m_connection->roundtrip();
}

bool VirtualKeyboard::uploadKeymap()
{
    const QByteArray keymap = chordKeymap(m_seatKeymap);
    if (keymap.isEmpty()) {
        return false;
    }
    if (m_keyboard && keymap == m_uploadedKeymap) {
        return true;
    }
    const int fd = sealedKeymapFile(keymap);
    if (fd < 0) {
        return false;
    }
    if (!m_keyboard) {
        auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(m_connection->bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
        if (!manager) {
            close(fd);
            return false;
        }
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, m_connection->seat());
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    }
    zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, quint32(keymap.size() + 1));
    close(fd);
    m_uploadedKeymap = keymap;
    return true;
}

void VirtualKeyboard::sendPasteChord(std::function<void(bool typed)> done)
{
    if (m_connection->isLost() || !followSeatKeymap() || !uploadKeymap()) {
        done(false);
        return;
    }
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), leftShiftKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, shiftMask, 0, 0, 0);
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), insertKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), insertKey, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), leftShiftKey, WL_KEYBOARD_KEY_STATE_RELEASED);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    // An unauthorised client or a rejected keymap ends the connection: then nothing was typed.
    done(m_connection->roundtrip() && !m_connection->isLost());
}

} // namespace norvelle
