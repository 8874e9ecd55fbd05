#pragma once

#include "workspace/NoteCard.h"

#include <QCache>
#include <QStyledItemDelegate>

namespace norvelle {

class NoteGridView;
class WorkspaceNoteEntry;
class WorkspaceNoteIndex;

// Paints a note of the workspace list as its card (grid) or its row (list), in the state the view
// gives it (hovered, selected in bulk mode, the Trash), and the keyboard's ring around the current
// note. In bulk mode Space checks the current note; a click is the view's.
class NoteCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    NoteCellDelegate(NoteGridView& view, WorkspaceNoteIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    const NoteCard::Layout& cardLayout(const WorkspaceNoteEntry& note, qreal width, bool bulkMode) const;

    const NoteGridView& m_view;
    WorkspaceNoteIndex& m_index;
    // The cards' layouts, so that a scrolled frame or a narrowed search only draws. Keyed by
    // entry, which lives until the notes change.
    mutable QCache<const WorkspaceNoteEntry*, NoteCard::Layout> m_cardLayouts {512};
};

} // namespace norvelle
