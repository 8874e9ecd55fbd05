#pragma once

#include "clipboard/ClipListView.h"

namespace norvelle {

// The rows of the clip strip: thumbnail, source, title, age and shortcut badge, the
// "→ Sticky" button of the row under the pointer, hover and selection fills. The strip drives
// its selection, the clip Return pastes, from its own keys; this view reports it.
class ClipStripList : public ClipListView {
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;
    static constexpr int cornerRadius = 10;
    static constexpr int badgedRows = 9;
    // The part number of "→ Sticky" in clicked().
    static constexpr int stickyButton = 0;

    explicit ClipStripList(QWidget* parent = nullptr);

    // The row's "→ Sticky" button; empty when not shown.
    QRect stickyButtonRect(int index) const;
    bool showsStickyButton(int index) const;
    // The shortcut a row's badge shows ("Ctrl+1"), empty beyond the ninth row.
    static QString badgeText(int index);
    // The room around row `index` of `count` within its place in the view.
    static QMargins rowMargins(int index, int count);
    // The height that shows every row.
    int contentHeight() const;

    QSize sizeHint() const override;

protected:
    int partAt(int index, QPoint position) const override;
    QRect partRect(int index, int part) const override;
    QMargins itemMargins(int index) const override;
};

} // namespace norvelle
