#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace norvelle {

// Where top-level windows go on the desktop.
namespace WindowPlacement {

// The work area (the screen less its panels) of the screen under the pointer, else of the
// primary screen; empty without a screen.
QRect currentWorkArea();

// The origin that centres a frame of `frameSize` in `area`, moved in to keep the frame wholly
// inside it (its top left corner first, when it is larger).
QPoint centredOrigin(QSize frameSize, const QRect& area);

// Moves `window` to `origin` of its frame size. Before its first showing a window's frame is
// only its content, the window manager's title bar and borders not known yet: it is moved again
// once they are, so the placement holds for what the user sees.
void placeFrame(QWidget& window, const std::function<QPoint(QSize frameSize)>& origin);

// Shrinks `window` where `area` is smaller than it, leaving room for a title bar and borders (below
// its minimum size too, on a screen smaller still), then centres its frame in `area`, the title
// bar inside.
void fitCentred(QWidget& window, const QRect& area);

} // namespace WindowPlacement

} // namespace norvelle
