#pragma once

class QAbstractScrollArea;
class QObject;
class QRect;
class QWidget;

namespace norvelle {

// Rings the control that holds the keyboard focus in the window's look, standing out at 3:1 from
// what lies around it and from the control's own fill (FocusRingColors), in every window of the
// program, from the moment the user moves the focus with the keyboard (Tab, Shift+Tab, a
// mnemonic) until a click moves it again, as the desktop's own controls do. Text editors, whose
// caret already shows where typing goes, and labels, which show the link the keyboard is on, are
// left unmarked. The program's style puts this watcher on every widget: the ring follows the
// keys, the focus and the moves of the widgets it sees.
QObject& keyboardFocusMarker();

// Whether `control` holds the focus the keyboard put there, so that its window marks it.
bool showsKeyboardFocus(const QWidget& control);

// The ring of an item view goes around its current item, `item` in the viewport's coordinates,
// kept within the part of the view in sight; around the whole view while `item` is empty.
void setFocusMarkItem(QAbstractScrollArea& view, const QRect& item);

// The corner radius of `control`'s own shape, which its ring follows (negative: a capsule).
// Controls that say nothing get slightly rounded corners.
void setFocusMarkRadius(QWidget& control, double radius);

} // namespace norvelle
