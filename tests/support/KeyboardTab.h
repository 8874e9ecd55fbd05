#pragma once

class QWidget;

namespace norvelle::test {

// Where Tab, pressed through xdotool in a window that has the keyboard, took the focus.
struct TabStep {
    QWidget* control = nullptr; // null when the focus did not move
    bool marked = false; // the window's look around that control changed with it
};

TabStep pressTab(QWidget& window);

// Tabs, at least once, until the focus is on `control`; false when it never gets there.
bool tabTo(QWidget& window, const QWidget* control);

// Shows `window` and asks for the keyboard as a pager would, past focus-stealing prevention,
// until it has it.
bool showWithKeyboard(QWidget& window);

} // namespace norvelle::test
