#pragma once

#include <QStyledItemDelegate>

namespace norvelle {

class ClipStripList;

// Draws a row of the clip strip: fill (hovered, selected), thumbnail, source over title, age
// over the shortcut badge, and "→ Sticky" on the row under the pointer.
class ClipStripDelegate : public QStyledItemDelegate {
public:
    explicit ClipStripDelegate(ClipStripList& list);

    // The capsule of "→ Sticky": its text padded 10 by 6.
    static QSizeF stickyCapsuleSize();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ClipStripList& m_list;
};

} // namespace norvelle
