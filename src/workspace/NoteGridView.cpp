#include "workspace/NoteGridView.h"

#include "core/SearchText.h"
#include "ui/CurrentItemMark.h"
#include "workspace/NoteActions.h"
#include "workspace/NoteCard.h"
#include "workspace/NoteRow.h"
#include "workspace/WorkspaceView.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace norvelle {

NoteGridView::NoteGridView(WorkspaceView& workspace, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_workspace(workspace)
    , m_currentMark(new CurrentItemMark(*viewport()))
{
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(QStringLiteral("Notes"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    // The mark is the notes' Tab stop, there while a note is listed.
    setFocusPolicy(Qt::NoFocus);
    m_currentMark->setOnKeyboardArrival([this] { scrollIntoSight(m_current); });
    connect(&workspace.index(), &WorkspaceNoteIndex::notesChanged, this, [this] { m_cardLayouts.clear(); });
    refresh();
    exposeAccessibleItems(*this);
}

void NoteGridView::refresh()
{
    m_notes = m_workspace.workspaceNoteList();
    m_grid = m_workspace.viewModeGrid();
    m_hovered = std::min(m_hovered, count() - 1);
    updateScrollRange();
    // Another list starts at its top, not where the last one was left: another section or
    // folder, and the matches of a new search or a new order, whose first notes come first.
    const std::tuple shown {m_workspace.selection(), m_workspace.selectedFolderSlug(),
        SearchText::query(m_workspace.searchQuery()), m_workspace.sortMode()};
    const bool anotherList = shown != m_shownList;
    if (anotherList) {
        m_shownList = shown;
        verticalScrollBar()->setValue(0);
    }
    followCurrentNote(anotherList);
    revealPendingNote();
    viewport()->update();
    announceAccessibleItems(*this);
}

void NoteGridView::followCurrentNote(bool anotherList)
{
    if (anotherList) {
        m_current = 0;
    } else if (m_current < 0 || m_current >= count() || m_notes[size_t(m_current)]->identity() != m_currentId) {
        const auto same = std::find_if(m_notes.begin(), m_notes.end(),
            [&](const WorkspaceNoteEntry* note) { return note->identity() == m_currentId; });
        if (same != m_notes.end()) {
            m_current = int(same - m_notes.begin());
        }
    }
    m_current = count() == 0 ? -1 : std::clamp(m_current, 0, count() - 1);
    m_currentId = m_current < 0 ? QString() : m_notes[size_t(m_current)]->identity();
    placeCurrentMark();
}

const WorkspaceNoteEntry* NoteGridView::currentNote() const
{
    return m_current < 0 ? nullptr : m_notes[size_t(m_current)];
}

void NoteGridView::setCurrent(int index)
{
    if (index < 0 || index >= count()) {
        return;
    }
    const bool moved = index != m_current;
    m_current = index;
    m_currentId = m_notes[size_t(index)]->identity();
    placeCurrentMark();
    if (moved) {
        announceAccessibleCurrentItem(*this, index);
    }
}

void NoteGridView::placeCurrentMark()
{
    m_currentMark->place(m_current < 0 ? QRect() : itemRect(m_current), viewport()->rect(),
        m_grid ? NoteCard::cornerRadius : NoteRow::cornerRadius);
}

QString NoteGridView::accessibleItemName(int index) const
{
    return m_notes[size_t(index)]->displayTitle;
}

QRect NoteGridView::accessibleItemRect(int index) const
{
    return itemRect(index).translated(viewport()->pos());
}

bool NoteGridView::accessibleItemsHaveFocus() const
{
    return m_currentMark->hasFocus();
}

bool NoteGridView::focusFirstNote()
{
    if (count() == 0) {
        return false;
    }
    setCurrent(0);
    scrollIntoSight(0);
    m_currentMark->setFocus(Qt::TabFocusReason);
    return true;
}

int NoteGridView::currentAfter(int key) const
{
    const int columns = columnCount();
    const int last = count() - 1;
    switch (key) {
    case Qt::Key_Left:
        return m_grid ? std::max(0, m_current - 1) : m_current;
    case Qt::Key_Right:
        return m_grid ? std::min(last, m_current + 1) : m_current;
    case Qt::Key_Up:
        return m_current >= columns ? m_current - columns : m_current;
    case Qt::Key_Down:
        // Onto the last note when the row below ends before this column.
        return m_current / columns < last / columns ? std::min(last, m_current + columns) : m_current;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return m_current;
    }
}

void NoteGridView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_current < 0 || !CurrentItemMark::isItemKey(*event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // The note a key acts on is in sight when it does, also after Page Down or the wheel.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        setCurrent(currentAfter(key));
        scrollIntoSight(m_current);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        scrollIntoSight(m_current);
        // As a double click, which in selection mode is two clicks that undo each other.
        if (!m_workspace.isSelectingNotes()) {
            openSticky(m_current);
        }
        break;
    case Qt::Key_Space:
        scrollIntoSight(m_current);
        if (m_workspace.isSelectingNotes()) {
            m_workspace.toggleNoteSelection(*m_notes[size_t(m_current)]);
        }
        break;
    case Qt::Key_F10:
        openCurrentNoteMenu();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NoteGridView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    placeCurrentMark();
}

void NoteGridView::revealPendingNote()
{
    const std::optional<ObjectID> id = m_workspace.noteToReveal();
    if (!id) {
        return;
    }
    const auto found = std::find_if(m_notes.begin(), m_notes.end(), [&](const WorkspaceNoteEntry* note) { return note->id == *id; });
    if (found == m_notes.end()) {
        return;
    }
    m_workspace.forgetNoteToReveal();
    scrollIntoSight(int(found - m_notes.begin()));
}

void NoteGridView::scrollIntoSight(int index)
{
    if (index < 0) {
        return;
    }
    const QRect cell = itemRect(index);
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

int NoteGridView::contentHeight() const
{
    const int rows = (count() + columnCount() - 1) / columnCount();
    return rows == 0 ? 0 : 2 * padding + rows * itemHeight() + (rows - 1) * spacing;
}

void NoteGridView::updateScrollRange()
{
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

QRect NoteGridView::itemRect(int index) const
{
    const int columns = columnCount();
    const int width = (viewport()->width() - 2 * padding - (columns - 1) * spacing) / columns;
    const int row = index / columns;
    const int column = index % columns;
    return QRect(padding + column * (width + spacing), padding + row * (itemHeight() + spacing) - verticalScrollBar()->value(),
        width, itemHeight());
}

int NoteGridView::indexAt(QPoint position) const
{
    const int y = position.y() + verticalScrollBar()->value() - padding;
    if (y < 0 || count() == 0) {
        return -1;
    }
    const int row = y / (itemHeight() + spacing);
    const int columns = columnCount();
    for (int column = 0; column < columns; ++column) {
        const int index = row * columns + column;
        if (index < count() && itemRect(index).contains(position)) {
            return index;
        }
    }
    return -1;
}

NoteCellState NoteGridView::cellState(int index) const
{
    const bool bulk = m_workspace.isSelectingNotes();
    return NoteCellState {.showsTrash = m_workspace.selection() == MainSection::trash,
        .bulkMode = bulk,
        .selected = bulk && index >= 0 && m_workspace.isNoteSelected(*m_notes[size_t(index)]),
        .hovered = index == m_hovered,
        .palette = palette()};
}

void NoteGridView::paintEvent(QPaintEvent* event)
{
    if (!m_wordsRequested) {
        // Once the first list is on screen, the text of every note is read for the search to come.
        m_wordsRequested = true;
        QTimer::singleShot(50, &m_workspace.index(), &WorkspaceNoteIndex::loadAllWords);
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect exposed = event->rect();
    const int step = itemHeight() + spacing;
    const int columns = columnCount();
    const int scroll = verticalScrollBar()->value();
    const int firstRow = std::max(0, (exposed.top() + scroll - padding) / step);
    const int lastRow = std::max(0, (exposed.bottom() + scroll - padding) / step);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            if (index >= count()) {
                return;
            }
            const QRect rect = itemRect(index);
            const WorkspaceNoteEntry& note = *m_notes[size_t(index)];
            if (m_grid) {
                const NoteCellState state = cellState(index);
                NoteCard::paint(painter, rect, note, cardLayout(note, rect.width(), state.bulkMode), state);
            } else {
                NoteRow::paint(painter, rect, note, m_workspace.index().previewLine(note), cellState(index));
            }
        }
    }
}

const NoteCard::Layout& NoteGridView::cardLayout(const WorkspaceNoteEntry& note, qreal width, bool bulkMode)
{
    NoteCard::Layout* layout = m_cardLayouts.object(&note);
    if (!layout || layout->cardWidth != width || layout->bulkMode != bulkMode) {
        layout = new NoteCard::Layout(note, m_workspace.index().previewLine(note), width, bulkMode);
        m_cardLayouts.insert(&note, layout);
    }
    return *layout;
}

void NoteGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeCurrentMark();
}

void NoteGridView::setHovered(int index)
{
    if (index == m_hovered) {
        return;
    }
    // A hovered card is drawn 3 points higher: repaint a little above it too.
    for (const int changed : {m_hovered, index}) {
        if (changed >= 0 && changed < count()) {
            viewport()->update(itemRect(changed).adjusted(0, -4, 0, 0));
        }
    }
    m_hovered = index;
}

void NoteGridView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(indexAt(event->position().toPoint()));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void NoteGridView::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void NoteGridView::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    m_pressed = event->button() == Qt::LeftButton ? index : -1;
    setCurrent(index);
    if (m_currentMark->isVisible()) {
        m_currentMark->setFocus(Qt::MouseFocusReason);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void NoteGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0 && index == m_pressed && m_workspace.isSelectingNotes()) {
        m_workspace.toggleNoteSelection(*m_notes[size_t(index)]);
    }
    m_pressed = -1;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void NoteGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || index < 0) {
        return;
    }
    if (m_workspace.isSelectingNotes()) {
        // The second press of a double click is one more click in bulk mode.
        m_pressed = index;
        return;
    }
    openSticky(index);
}

void NoteGridView::openSticky(int index)
{
    if (const std::shared_ptr<StickyNote> note = m_workspace.index().note(*m_notes[size_t(index)])) {
        NoteActions::openSticky(*note);
    }
}

std::unique_ptr<QMenu> NoteGridView::contextMenu(int index)
{
    auto menu = std::make_unique<QMenu>(this);
    if (index < 0 || index >= count()) {
        return menu;
    }
    if (std::shared_ptr<StickyNote> note = m_workspace.index().note(*m_notes[size_t(index)])) {
        NoteActions::fillContextMenu(*menu, std::move(note), cellState(index), m_grid, this);
    }
    return menu;
}

void NoteGridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        openContextMenu(indexAt(event->pos()), event->globalPos());
    } else if (m_current >= 0) {
        openCurrentNoteMenu();
    }
}

void NoteGridView::openCurrentNoteMenu()
{
    // The menu keys: the current note's menu, at that note.
    scrollIntoSight(m_current);
    openContextMenu(m_current, viewport()->mapToGlobal(itemRect(m_current).center()));
}

void NoteGridView::openContextMenu(int index, QPoint globalPosition)
{
    if (index < 0) {
        return;
    }
    std::unique_ptr<QMenu> menu = contextMenu(index);
    if (menu->isEmpty()) {
        return;
    }
    // Not run in a loop of its own: the list may change under it, and its actions hold their note.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu.release()->popup(globalPosition);
}

bool NoteGridView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        if (index >= 0) {
            QToolTip::showText(help->globalPos(), NoteCard::toolTip(cellState(index)), viewport(), itemRect(index));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace norvelle
