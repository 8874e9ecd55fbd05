#pragma once

#include "ui/FocusRingColors.h"

class QPainter;
class QRect;
class QRectF;
class QWidget;

namespace norvelle {

// Rings the control that holds the keyboard focus in the window's look, standing out at 3:1 from
// what lies around it and from the control's own fill (FocusRingColors), in every window of the
// program, from the moment the user moves the focus with the keyboard (Tab, Shift+Tab, a
// mnemonic) until a click moves it again, as the desktop's own controls do. Text editors, whose
// caret already shows where typing goes, and labels, which show the link the keyboard is on, are
// left unmarked.
void markKeyboardFocus();

// Whether `control` holds the focus the keyboard put there, so that its window marks it.
bool showsKeyboardFocus(const QWidget& control);

// The part of `control` its ring goes around, in its own coordinates (a list's current item);
// the whole control while the area is empty. An item view is ringed only once it names an area;
// one that names none rings its current item itself.
void setFocusMarkArea(QWidget& control, const QRect& area);

// The corner radius of `control`'s own shape, which its ring follows (negative: a capsule).
// Controls that say nothing get slightly rounded corners.
void setFocusMarkRadius(QWidget& control, double radius);

// An item view rings its current item itself, as the control would be ringed: the ring's
// colours against what `window` shows at `ring` (its own corner radius `radius`), read while
// the view leaves the ring out, and the ring drawn at `ring`.
inline constexpr int focusRingWidth = 3;
FocusRingColors readFocusRingColors(QWidget& window, const QRect& ring, double radius);
void paintFocusRing(QPainter& painter, const QRectF& ring, double radius, const FocusRingColors& colors);

} // namespace norvelle
