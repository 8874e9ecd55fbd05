#pragma once

#include <functional>

class QWidget;

namespace norvelle {

// Escape pressed in `area` that no control in it took runs `close`. A list, menu or popup open
// in the area has the key first and closes alone: a shortcut would fire as well, since Qt lets
// a combo box list close on the shortcut check of that very press without taking it.
void closeOnEscape(QWidget& area, std::function<void()> close);

} // namespace norvelle
