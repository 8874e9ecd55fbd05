#include "workspace/NoteGridView.h"

#include "core/SearchText.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/MenuEntry.h"
#include "workspace/NoteActions.h"
#include "workspace/NoteCard.h"
#include "workspace/NoteCellDelegate.h"
#include "workspace/NoteRow.h"
#include "workspace/WorkspaceNoteListModel.h"
#include "workspace/WorkspaceView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace norvelle {

namespace {

// How far a hovered card lifts beyond a cell.
constexpr int cellReach = 4;

} // namespace

NoteGridView::NoteGridView(WorkspaceView& workspace, QWidget* parent)
    : SpokenListView(parent)
    , m_workspace(workspace)
    , m_model(new WorkspaceNoteListModel(workspace, this))
{
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(QStringLiteral("Notes"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setUniformItemSizes(true);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new NoteCellDelegate(*this, workspace.index()));
    setModel(m_model);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // As a double click, which in bulk mode is two clicks that undo each other.
        if (!m_workspace.isSelectingNotes()) {
            openSticky(index.row());
        }
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_workspace.isSelectingNotes()) {
            m_workspace.toggleNoteSelection(noteAt(index.row()));
        }
    });
    refresh();
}

void NoteGridView::refresh()
{
    m_grid = m_workspace.viewModeGrid();
    // Another list starts at its top, not where the last one was left: another section or
    // folder, and the matches of a new search or a new order, whose first notes come first.
    const std::tuple shown {m_workspace.selection(), m_workspace.selectedFolderSlug(),
        SearchText::query(m_workspace.searchQuery()), m_workspace.sortMode()};
    const bool anotherList = shown != m_shownList;
    m_shownList = shown;
    const int scrolled = anotherList ? 0 : verticalScrollBar()->value();
    {
        const QScopedValueRollback following(m_following, true);
        m_model->refresh();
        m_hovered = std::min(m_hovered, count() - 1);
        placeLattice();
        followCurrentNote(anotherList);
    }
    updateGeometries();
    verticalScrollBar()->setValue(scrolled);
    revealPendingNote();
    viewport()->update();
}

void NoteGridView::followCurrentNote(bool anotherList)
{
    int row = anotherList ? 0 : m_model->rowOf(m_currentId);
    if (row < 0) {
        row = m_lastCurrentRow;
    }
    row = count() == 0 ? -1 : std::clamp(row, 0, count() - 1);
    if (row < 0) {
        m_currentId.clear();
        m_lastCurrentRow = -1;
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
}

int NoteGridView::count() const
{
    return m_model->rowCount();
}

const WorkspaceNoteEntry& NoteGridView::noteAt(int row) const
{
    return m_model->note(row);
}

int NoteGridView::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

const WorkspaceNoteEntry* NoteGridView::currentNote() const
{
    return currentRow() < 0 ? nullptr : &noteAt(currentRow());
}

bool NoteGridView::focusFirstNote()
{
    if (count() == 0) {
        return false;
    }
    setCurrentIndex(m_model->index(0));
    scrollIntoSight(0);
    setFocus(Qt::TabFocusReason);
    return true;
}

void NoteGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    SpokenListView::currentChanged(current, previous);
    m_lastCurrentRow = current.isValid() ? current.row() : -1;
    m_currentId = current.isValid() ? noteAt(current.row()).identity() : QString();
    if (previous.isValid() && previous.row() < count()) {
        updateCell(previous.row());
    }
    updateCell(m_lastCurrentRow);
    placeFocusMark();
}

void NoteGridView::focusInEvent(QFocusEvent* event)
{
    SpokenListView::focusInEvent(event);
    // A click has just made the note under it current, in sight already.
    if (event->reason() != Qt::MouseFocusReason) {
        scrollIntoSight(currentRow());
    }
}

void NoteGridView::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 opens the current note's menu, as the menu key does.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        if (currentRow() >= 0) {
            openCurrentNoteMenu();
        }
        event->accept();
        return;
    }
    // An item view copies the current item's name, which the clipboard history would then keep.
    if (event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void NoteGridView::revealPendingNote()
{
    const std::optional<ObjectID> id = m_workspace.noteToReveal();
    if (!id) {
        return;
    }
    const int row = m_model->rowOf(*id);
    if (row < 0) {
        return;
    }
    m_workspace.forgetNoteToReveal();
    scrollIntoSight(row);
}

void NoteGridView::scrollTo(const QModelIndex& index, ScrollHint)
{
    if (!m_following && index.isValid()) {
        scrollIntoSight(index.row());
    }
}

void NoteGridView::scrollIntoSight(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    const QRect cell = itemRect(row);
    QScrollBar& scroll = *verticalScrollBar();
    if (cell.top() < 0) {
        scroll.setValue(scroll.value() + cell.top() - padding);
    } else if (cell.bottom() > viewport()->height()) {
        scroll.setValue(scroll.value() + cell.bottom() - viewport()->height() + padding);
    }
}

int NoteGridView::columnCount() const
{
    if (!m_grid) {
        return 1;
    }
    const int available = viewport()->width() - 2 * padding + spacing;
    return std::max(1, available / (int(NoteCard::minimumWidth) + spacing));
}

int NoteGridView::itemHeight() const
{
    return m_grid ? int(NoteCard::minimumHeight) : int(NoteRow::height);
}

QSize NoteGridView::cellSize() const
{
    const int columns = columnCount();
    return {(viewport()->width() - 2 * padding - (columns - 1) * spacing) / columns, itemHeight()};
}

int NoteGridView::contentHeight() const
{
    const int rows = (count() + columnCount() - 1) / columnCount();
    return rows == 0 ? 0 : 2 * padding + rows * itemHeight() + (rows - 1) * spacing;
}

void NoteGridView::placeLattice()
{
    // The arrows walk Qt's own lattice of cells: for the grid, laid out left to right and
    // wrapped where the next cell would reach its layout's edge, an edge that may leave out the
    // scroll bar, so cells half a column wider than the view's share wrap after `columns` either
    // way; for the list, a column. The cards themselves are where visualRect() puts them.
    const Flow flow = m_grid ? LeftToRight : TopToBottom;
    const int width = m_grid ? viewport()->width() * 2 / (2 * columnCount() + 1) : cellSize().width();
    const QSize lattice(std::max(1, width), itemHeight() + spacing);
    if (this->flow() != flow) {
        setFlow(flow);
        setWrapping(m_grid);
    }
    if (gridSize() != lattice) {
        setGridSize(lattice);
    }
}

void NoteGridView::updateGeometries()
{
    QListView::updateGeometries();
    QScrollBar& scroll = *verticalScrollBar();
    scroll.setSingleStep(24);
    scroll.setPageStep(viewport()->height());
    scroll.setRange(0, std::max(0, contentHeight() - viewport()->height()));
    horizontalScrollBar()->setRange(0, 0);
    placeFocusMark();
}

void NoteGridView::verticalScrollbarValueChanged(int)
{
    // Every note is listed already, and the hovered note follows the pointer's own moves: a
    // scrolled frame asks nothing of the display server, where the item view would ask where the
    // pointer is.
    placeFocusMark();
}

QRect NoteGridView::itemRect(int row) const
{
    const int columns = columnCount();
    const QSize size = cellSize();
    const int line = row / columns;
    const int column = row % columns;
    return QRect(padding + column * (size.width() + spacing),
        padding + line * (size.height() + spacing) - verticalScrollBar()->value(), size.width(), size.height());
}

QRect NoteGridView::visualRect(const QModelIndex& index) const
{
    // A hidden list shows no note, which is how a screen reader learns that none is showing.
    return isVisible() && index.isValid() && index.row() < count() ? itemRect(index.row()) : QRect();
}

int NoteGridView::rowAt(QPoint position) const
{
    const int y = position.y() + verticalScrollBar()->value() - padding;
    if (y < 0 || count() == 0) {
        return -1;
    }
    const int line = y / (itemHeight() + spacing);
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        const int row = line * columns + column;
        if (row < count() && itemRect(row).contains(position)) {
            return row;
        }
    }
    return -1;
}

QModelIndex NoteGridView::indexAt(const QPoint& point) const
{
    const int row = rowAt(point);
    return row < 0 ? QModelIndex() : m_model->index(row);
}

void NoteGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // One note at a time: the one under the pointer.
    const QModelIndex index = indexAt(rect.bottomRight());
    selectionModel()->select(index.isValid() ? QItemSelection(index, index) : QItemSelection(), command);
}

NoteCellState NoteGridView::cellState(int row) const
{
    const bool bulk = m_workspace.isSelectingNotes();
    return NoteCellState {.showsTrash = m_workspace.selection() == MainSection::trash,
        .bulkMode = bulk,
        .selected = bulk && row >= 0 && m_workspace.isNoteSelected(noteAt(row)),
        .hovered = row == m_hovered,
        .palette = palette()};
}

void NoteGridView::placeFocusMark()
{
    setFocusMarkRadius(*this, m_grid ? NoteCard::cornerRadius : NoteRow::cornerRadius);
    setFocusMarkItem(*this, currentRow() < 0 ? QRect() : itemRect(currentRow()));
}

void NoteGridView::paintEvent(QPaintEvent* event)
{
    if (!m_wordsRequested) {
        // Once the first list is on screen, the text of every note is read for the search to come.
        m_wordsRequested = true;
        QTimer::singleShot(50, &m_workspace.index(), &WorkspaceNoteIndex::loadAllWords);
    }
    // The cells in sight, with the room a lifted card takes, each drawn by the delegate.
    const QRect exposed = event->rect().adjusted(0, -cellReach, 0, cellReach);
    const int step = itemHeight() + spacing;
    const int columns = columnCount();
    const int scroll = verticalScrollBar()->value();
    const int firstLine = std::max(0, (exposed.top() + scroll - padding) / step);
    const int lastLine = std::max(0, (exposed.bottom() + scroll - padding) / step);
    const int last = std::min(count() - 1, (lastLine + 1) * columns - 1);
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = firstLine * columns; row <= last; ++row) {
        option.rect = itemRect(row);
        itemDelegate()->paint(&painter, option, m_model->index(row));
    }
}

void NoteGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeLattice();
    updateGeometries();
}

void NoteGridView::updateCell(int row)
{
    if (row >= 0 && row < count()) {
        viewport()->update(itemRect(row).adjusted(-cellReach, -cellReach, cellReach, cellReach));
    }
}

void NoteGridView::setHovered(int row)
{
    if (row == m_hovered) {
        return;
    }
    const int was = m_hovered;
    m_hovered = row;
    updateCell(was);
    updateCell(row);
}

void NoteGridView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(rowAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void NoteGridView::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

void NoteGridView::openSticky(int row)
{
    if (const std::shared_ptr<StickyNote> note = m_workspace.index().note(noteAt(row))) {
        NoteActions::openSticky(m_workspace.app(), *note);
    }
}

std::unique_ptr<QMenu> NoteGridView::contextMenu(int row)
{
    auto menu = std::make_unique<QMenu>(this);
    if (row < 0 || row >= count()) {
        return menu;
    }
    if (std::shared_ptr<StickyNote> note = m_workspace.index().note(noteAt(row))) {
        NoteActions::fillContextMenu(*menu, std::move(note), cellState(row), m_grid, m_workspace.app(), this);
    }
    return menu;
}

void NoteGridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        openContextMenu(rowAt(event->pos()), event->globalPos());
    } else if (currentRow() >= 0) {
        openCurrentNoteMenu();
    }
}

void NoteGridView::openCurrentNoteMenu()
{
    // The menu keys: the current note's menu, at that note. A menu a key opens starts on its
    // first entry, as a menu bar's does: the keyboard is in it at once, and a screen reader,
    // which follows the entry the keyboard is on, reads it.
    scrollIntoSight(currentRow());
    if (QMenu* menu = openContextMenu(currentRow(), viewport()->mapToGlobal(itemRect(currentRow()).center()))) {
        menu->setActiveAction(firstEntry(*menu));
    }
}

QMenu* NoteGridView::openContextMenu(int row, QPoint globalPosition)
{
    if (row < 0) {
        return nullptr;
    }
    std::unique_ptr<QMenu> menu = contextMenu(row);
    if (menu->isEmpty()) {
        return nullptr;
    }
    // Not run in a loop of its own: the list may change under it, and its actions hold their note.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
    return menu.release();
}

bool NoteGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (row >= 0) {
            QToolTip::showText(help->globalPos(), NoteCard::toolTip(cellState(row)), viewport(), itemRect(row));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

} // namespace norvelle
