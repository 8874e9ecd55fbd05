#pragma once

// Xlib's Display, declared without Xlib's macros (which clash with Qt's headers).
struct _XDisplay;

namespace norvelle {

// A new connection of our own to the X display the application runs on; null when it runs on
// none (offscreen, Wayland without XWayland). The caller closes it with XCloseDisplay.
_XDisplay* openApplicationDisplay();

// The event type the keyboard extension's events all have on `display` (which of them, the second
// byte says); -1 when the server has no such extension.
int keyboardExtensionEventType(_XDisplay* display);

} // namespace norvelle
