#pragma once

#include "workspace/WorkspaceNoteIndex.h"

#include <QAbstractListModel>

namespace norvelle {

class WorkspaceView;

// The notes the workspace lists (its section, folder, search and order), one row a note, named by
// its display title; in bulk mode each note can be checked, which selects it in the workspace.
class WorkspaceNoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit WorkspaceNoteListModel(WorkspaceView& workspace, QObject* parent = nullptr);

    // Takes the workspace's list again: the same notes only tell their states anew.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const WorkspaceNoteEntry& note(int row) const { return *m_notes[size_t(row)]; }
    // The row of the note of `identity`; -1 when it is not listed.
    int rowOf(const QString& identity) const;
    int rowOf(const ObjectID& id) const;

private:
    WorkspaceView& m_workspace;
    WorkspaceNoteIndex::NoteRefs m_notes;
    bool m_checkable = false;
};

} // namespace norvelle
