#pragma once

#include <QString>

namespace norvelle::test {

// The compositor of the session tests/support/wayland-session started for this test program:
// "kwin", "sway" or "mutter"; empty outside one.
QString testCompositor();

// Whether the compositor advertises the Wayland global `interface`
// ("zwp_virtual_keyboard_manager_v1", "zwlr_data_control_manager_v1", …).
bool compositorOffers(const QString& interface);

// Whether the session's desktop portal has `interface` ("org.freedesktop.portal.GlobalShortcuts").
bool portalOffers(const QString& interface);

} // namespace norvelle::test
