#include "workspace/NoteCellDelegate.h"

#include "workspace/NoteGridView.h"
#include "workspace/NoteRow.h"
#include "workspace/WorkspaceNoteIndex.h"

#include <QEvent>
#include <QPainter>

namespace norvelle {

NoteCellDelegate::NoteCellDelegate(NoteGridView& view, WorkspaceNoteIndex& index)
    : QStyledItemDelegate(&view)
    , m_view(view)
    , m_index(index)
{
    connect(&index, &WorkspaceNoteIndex::notesChanged, this, [this] { m_cardLayouts.clear(); });
}

void NoteCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const WorkspaceNoteEntry& note = m_view.noteAt(index.row());
    const NoteCellState state = m_view.cellState(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (m_view.isGrid()) {
        NoteCard::paint(*painter, option.rect, note, cardLayout(note, option.rect.width(), state.bulkMode), state);
    } else {
        NoteRow::paint(*painter, option.rect, note, m_index.previewLine(note), state);
    }
    painter->restore();
}

QSize NoteCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_view.cellSize();
}

bool NoteCellDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // A click anywhere on the note toggles it in bulk mode, which the view does for the whole cell.
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

const NoteCard::Layout& NoteCellDelegate::cardLayout(const WorkspaceNoteEntry& note, qreal width, bool bulkMode) const
{
    NoteCard::Layout* layout = m_cardLayouts.object(&note);
    if (!layout || layout->cardWidth != width || layout->bulkMode != bulkMode) {
        layout = new NoteCard::Layout(note, m_index.previewLine(note), width, bulkMode);
        m_cardLayouts.insert(&note, layout);
    }
    return *layout;
}

} // namespace norvelle
