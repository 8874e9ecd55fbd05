#pragma once

class QObject;
class QWidget;

namespace norvelle {

// Every scroll area holding `widget` scrolls just enough to show it whole, with room for its
// focus ring.
void bringIntoSight(QWidget& widget);

// The watcher that scrolls a control the keyboard or the program moves the focus to into sight,
// so that the ring is never on a control out of view; the program's style puts it on every
// widget.
QObject& focusInSight();

// `message` answers what the user did: each time it appears it scrolls into sight, once the
// form has made room for it.
void bringIntoSightWhenShown(QWidget& message);

} // namespace norvelle
