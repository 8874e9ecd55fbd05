#include "clipboard/ClipListView.h"

#include "clipboard/ClipListModel.h"
#include "clipboard/ClipThumbnailCache.h"
#include "ui/KeyboardFocusMark.h"

#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace norvelle {

ClipListView::ClipListView(QWidget* parent)
    : SpokenListView(parent)
    , m_model(new ClipListModel(this))
{
    setModel(m_model);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Clips"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setResizeMode(QListView::Adjust);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Thumbnails are decoded in the background: draw each one as it arrives.
    connect(&ClipThumbnailCache::shared(), &ClipThumbnailCache::thumbnailReady, m_model, &ClipListModel::thumbnailArrived);
}

// The same clip stays current while it is listed, else the one now in its place.
void ClipListView::setEntries(const QList<ClipEntry>& entries)
{
    const int row = currentRow();
    const QUuid id = row < 0 ? QUuid() : this->entries().at(row).id;
    m_model->setEntries(entries);
    if (!currentIndex().isValid() && !entries.isEmpty()) {
        const int same = indexOf(id);
        setCurrentRow(same >= 0 ? same : std::clamp(row, 0, int(entries.size()) - 1));
    }
    // A new clip pushes the others down under a still pointer: the highlight goes to the clip
    // now under it.
    if (m_hoveredID && viewport()->underMouse())
        hoverAt(viewport()->mapFromGlobal(QCursor::pos()));
    else if (m_hoveredID && indexOf(*m_hoveredID) < 0)
        m_hoveredID.reset();
    viewport()->update();
}

const QList<ClipEntry>& ClipListView::entries() const
{
    return m_model->entries();
}

bool ClipListView::isHovered(int index) const
{
    return index >= 0 && index < entries().size() && m_hoveredID == entries().at(index).id;
}

int ClipListView::indexOf(const QUuid& id) const
{
    return m_model->indexOf(id);
}

int ClipListView::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void ClipListView::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QRect ClipListView::itemRect(int index) const
{
    const QRect row = visualRect(m_model->index(index));
    return row.isEmpty() ? QRect() : row.marginsRemoved(itemMargins(index));
}

void ClipListView::placeFocusMark()
{
    setFocusMarkItem(*this, itemRect(currentRow()));
}

void ClipListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    SpokenListView::currentChanged(current, previous);
    placeFocusMark();
    // The items' outlines share pixel rows with their neighbours', which Qt would leave undrawn.
    viewport()->update();
}

void ClipListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    placeFocusMark();
}

// After each layout of the items.
void ClipListView::updateGeometries()
{
    QListView::updateGeometries();
    placeFocusMark();
}

ClipListView::Target ClipListView::targetAt(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !itemRect(index.row()).contains(position))
        return {};
    return {index.row(), partAt(index.row(), position)};
}

void ClipListView::setHoveredID(std::optional<QUuid> id)
{
    if (id == m_hoveredID)
        return;
    m_hoveredID = id;
    viewport()->update();
}

void ClipListView::mouseMoveEvent(QMouseEvent* event)
{
    hoverAt(event->position().toPoint());
}

void ClipListView::hoverAt(QPoint position)
{
    const Target target = targetAt(position);
    setHoveredID(target.index < 0 ? std::nullopt : std::optional(entries().at(target.index).id));
    viewport()->setCursor(target.part != body ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool ClipListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHoveredID(std::nullopt);
    return QListView::viewportEvent(event);
}

// A list hidden under the pointer gets no leave, and would show its old hover when next shown.
void ClipListView::hideEvent(QHideEvent* event)
{
    setHoveredID(std::nullopt);
    m_pressed.reset();
    QListView::hideEvent(event);
}

void ClipListView::mousePressEvent(QMouseEvent* event)
{
    m_pressed.reset();
    const Target target = targetAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || target.index < 0)
        return;
    m_pressed = Press {entries().at(target.index).id, target.part, partRect(target.index, target.part)};
    pressed(target.index);
}

// As a list drawn by hand took it: the second press of a double click is a press again.
void ClipListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// A click counts when the button goes up where it went down, and the clip pressed is still listed.
void ClipListView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<Press> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed || !pressed->area.contains(event->position().toPoint()))
        return;
    if (indexOf(pressed->id) >= 0)
        emit clicked(pressed->id, pressed->part);
}

} // namespace norvelle
