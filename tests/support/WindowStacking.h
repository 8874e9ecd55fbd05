#pragma once

#include <QList>
#include <QString>
#include <QtGui/qwindowdefs.h>

namespace norvelle::test {

// What the window manager says of a window (0: the root window), through xprop as another
// program sees it.
QString windowProperty(WId window, const QString& property);

// The managed windows from the bottom of the window manager's stack to its top.
QList<WId> stackingOrder();

// Whether the window manager has stacked both windows, `upper` above `lower`.
bool isStackedAbove(WId upper, WId lower);

} // namespace norvelle::test
