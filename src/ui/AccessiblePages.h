#pragma once

#include <QAccessibleWidget>

class QStackedWidget;

namespace norvelle {

// A stack of pages a window switches between (Settings' panes, the welcome's pages) as assistive
// tools meet it: a plain container of the page shown, which a screen reader passes over, rather
// than the "layered pane" it would name at every move into a page.
class AccessiblePages : public QAccessibleWidget {
public:
    explicit AccessiblePages(QStackedWidget& stack);

    // Makes `stack` a plain container; before it first shows.
    static void mark(QStackedWidget& stack);
};

} // namespace norvelle
