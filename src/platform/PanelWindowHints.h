#pragma once

class QWidget;

namespace norvelle {

// What the window manager is told of a floating panel beyond Qt's own hints.
// Call before each showing: the state is read by the window manager when it maps the window.
// Does nothing without X11.
class PanelWindowHints {
public:
    // Keeps `window` out of the task bar and the pager (and so out of most Alt+Tab lists).
    static void skipTaskbarAndPager(QWidget& window);

    // Stacks `window` in the floating panels' layer for this showing. Unlike Qt's hint, this
    // leaves the window as it is: Qt makes a window anew when its hint changes.
    static void keepAbove(QWidget& window);

    // Keeps `window` on screen while another program is active. A window manager that can keep
    // a normal window out of its window switcher (KWin) may hide the utility windows (Qt's type
    // for a tool window) of a program with more than one window then: there the panel is a
    // normal window, kept out of the switcher as a utility window is. Elsewhere it stays a
    // utility window, which is what floats it in tiling window managers (sway).
    static void stayShownWhileOtherProgramsAreActive(QWidget& window);
};

} // namespace norvelle
