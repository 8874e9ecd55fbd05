#pragma once

class QWidget;

namespace norvelle {

// Every scroll area holding `widget` scrolls just enough to show it whole, with room for its
// focus ring.
void bringIntoSight(QWidget& widget);

// In every window of the program, a control the keyboard or the program moves the focus to
// scrolls into sight, so that the ring is never on a control out of view.
void keepFocusInSight();

// `message` answers what the user did: each time it appears it scrolls into sight, once the
// form has made room for it.
void bringIntoSightWhenShown(QWidget& message);

} // namespace norvelle
