#pragma once

#include "ui/SpokenListView.h"
#include "workspace/MainSection.h"
#include "workspace/NoteCellState.h"
#include "workspace/WorkspaceSortMode.h"

#include <memory>
#include <optional>
#include <tuple>

class QMenu;

namespace norvelle {

class WorkspaceNoteEntry;
class WorkspaceNoteListModel;
class WorkspaceView;

// The notes of the detail column as a grid of cards (adaptive columns at least 200 points
// wide, 10 apart, 14 of padding) or a list of rows, over the workspace's list as a model: only
// the cells in sight are painted, from the notes' ready values, so ten thousand notes scroll as
// smoothly as ten. The notes are one Tab stop whose keys, current note and selection are the
// item view's: Return opens the current note, Space checks it in bulk mode, the menu keys open
// its menu.
class NoteGridView : public SpokenListView {
    Q_OBJECT
public:
    static constexpr int padding = 14;
    static constexpr int spacing = 10;

    explicit NoteGridView(WorkspaceView& workspace, QWidget* parent = nullptr);

    // Follows the workspace: its list, grid or list mode, bulk mode and Trash.
    void refresh();

    int count() const;
    bool isGrid() const { return m_grid; }
    int columnCount() const;
    // The cell of note `row` in viewport coordinates.
    QRect itemRect(int row) const;
    QSize cellSize() const;
    // The note under a point of the viewport; -1 for none.
    int rowAt(QPoint viewportPosition) const;
    const WorkspaceNoteEntry& noteAt(int row) const;
    NoteCellState cellState(int row) const;
    // The context menu of note `row` (empty in bulk mode).
    std::unique_ptr<QMenu> contextMenu(int row);

    // The note the keyboard is on; -1 and null while the list is empty.
    int currentRow() const;
    const WorkspaceNoteEntry* currentNote() const;
    // The keyboard on the first note shown; false when there is none.
    bool focusFirstNote();

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;
    void verticalScrollbarValueChanged(int value) override;

private:
    int itemHeight() const;
    int contentHeight() const;
    // Lays Qt's own lattice of cells out in as many columns as the cards take.
    void placeLattice();
    void setHovered(int row);
    // Repaints a cell with the room its lift takes around it.
    void updateCell(int row);
    // Scrolls the note the workspace asks to reveal into sight once the list holds it.
    void revealPendingNote();
    void scrollIntoSight(int row);
    // The same note stays current while it is listed, else the one now in its place; another
    // list starts at its first note.
    void followCurrentNote(bool anotherList);
    // The window's keyboard focus ring goes around the current note.
    void placeFocusMark();
    // The menu of note `row`, shown at a point of the screen; null when it has no entry.
    QMenu* openContextMenu(int row, QPoint globalPosition);
    void openCurrentNoteMenu();
    void openSticky(int row);

    WorkspaceView& m_workspace;
    WorkspaceNoteListModel* m_model;
    // The section, folder, search and order of the list shown.
    std::tuple<MainSection, QString, QString, WorkspaceSortMode> m_shownList;
    bool m_grid = true;
    int m_hovered = -1;
    int m_lastCurrentRow = -1;
    QString m_currentId;
    // While the list is replaced, the current note follows without scrolling.
    bool m_following = false;
    bool m_wordsRequested = false;
};

} // namespace norvelle
