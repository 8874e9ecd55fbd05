#include "workspace/WorkspaceNoteListModel.h"

#include "workspace/WorkspaceView.h"

#include <algorithm>

namespace norvelle {

WorkspaceNoteListModel::WorkspaceNoteListModel(WorkspaceView& workspace, QObject* parent)
    : QAbstractListModel(parent)
    , m_workspace(workspace)
{
}

void WorkspaceNoteListModel::refresh()
{
    const WorkspaceNoteIndex::NoteRefs& notes = m_workspace.workspaceNoteList();
    const bool checkable = m_workspace.isSelectingNotes();
    if (notes == m_notes && checkable == m_checkable) {
        // Only which notes are checked may have changed.
        if (m_checkable && !m_notes.empty()) {
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
        }
        return;
    }
    beginResetModel();
    m_notes = notes;
    m_checkable = checkable;
    endResetModel();
}

int WorkspaceNoteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant WorkspaceNoteListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return note(index.row()).displayTitle;
    case Qt::CheckStateRole:
        if (!m_checkable) {
            return {};
        }
        return m_workspace.isNoteSelected(note(index.row())) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool WorkspaceNoteListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_checkable || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    const WorkspaceNoteEntry& entry = note(index.row());
    if (m_workspace.isNoteSelected(entry) != (value.value<Qt::CheckState>() == Qt::Checked)) {
        m_workspace.toggleNoteSelection(entry);
    }
    return true;
}

Qt::ItemFlags WorkspaceNoteListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return m_checkable ? flags | Qt::ItemIsUserCheckable : flags;
}

int WorkspaceNoteListModel::rowOf(const QString& identity) const
{
    const auto found = std::find_if(
        m_notes.begin(), m_notes.end(), [&](const WorkspaceNoteEntry* note) { return note->identity() == identity; });
    return found == m_notes.end() ? -1 : int(found - m_notes.begin());
}

int WorkspaceNoteListModel::rowOf(const ObjectID& id) const
{
    const auto found = std::find_if(m_notes.begin(), m_notes.end(), [&](const WorkspaceNoteEntry* note) { return note->id == id; });
    return found == m_notes.end() ? -1 : int(found - m_notes.begin());
}

} // namespace norvelle
