#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace norvelle::test {

// The compositor of the session tests/support/wayland-session started for this test program:
// "kwin", "sway" or "mutter"; empty outside one.
QString testCompositor();

// Whether the compositor advertises the Wayland global `interface`
// ("zwp_virtual_keyboard_manager_v1", "zwlr_data_control_manager_v1", …).
bool compositorOffers(const QString& interface);

// Whether the session's desktop portal has `interface` ("org.freedesktop.portal.GlobalShortcuts").
bool portalOffers(const QString& interface);

// A native program (wl-copy) takes the clipboard with `bytes`; it stays to serve them, holding
// none of the test's output open.
void copyInNativeProgram(const QByteArray& bytes, const QStringList& options = {});

} // namespace norvelle::test
