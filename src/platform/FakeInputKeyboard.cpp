#include "platform/FakeInputKeyboard.h"

#include "platform/WaylandConnection.h"

#include <kde-fake-input-client.h>
#include <wayland-client.h>

namespace norvelle {

namespace {

constexpr quint32 keysSinceVersion = 4;
// Evdev key codes.
constexpr quint32 leftShiftKey = 42;
constexpr quint32 insertKey = 110;

} // namespace

std::unique_ptr<FakeInputKeyboard> FakeInputKeyboard::offeredBy(WaylandConnection* connection)
{
    if (!connection || connection->versionOf(org_kde_kwin_fake_input_interface.name) < keysSinceVersion) {
        return nullptr;
    }
    return std::unique_ptr<FakeInputKeyboard>(new FakeInputKeyboard(connection));
}

FakeInputKeyboard::FakeInputKeyboard(WaylandConnection* connection)
    : m_connection(connection)
    , m_input(static_cast<org_kde_kwin_fake_input*>(connection->bind(&org_kde_kwin_fake_input_interface, keysSinceVersion)))
{
    // KWin ignores every event of a client that has not said who it is and why.
    if (m_input) {
        org_kde_kwin_fake_input_authenticate(m_input, "Norvelle", "Pastes the clip chosen in Norvelle's clipboard history");
        m_connection->flush();
    }
}

FakeInputKeyboard::~FakeInputKeyboard()
{
    if (m_input) {
        org_kde_kwin_fake_input_destroy(m_input);
    }
}

QString FakeInputKeyboard::name() const
{
    return QStringLiteral("KWin's fake input (org_kde_kwin_fake_input)");
}

void FakeInputKeyboard::sendPasteChord(std::function<void(bool typed)> done)
{
    if (!m_input || m_connection->isLost()) {
        done(false);
        return;
    }
    org_kde_kwin_fake_input_keyboard_key(m_input, leftShiftKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(m_input, insertKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(m_input, insertKey, WL_KEYBOARD_KEY_STATE_RELEASED);
    org_kde_kwin_fake_input_keyboard_key(m_input, leftShiftKey, WL_KEYBOARD_KEY_STATE_RELEASED);
    done(m_connection->roundtrip() && !m_connection->isLost());
}

} // namespace norvelle
