#include "clipboard/ClipStripList.h"

#include "clipboard/ClipStripDelegate.h"
#include "ui/KeyboardFocusMark.h"

#include <algorithm>
#include <cmath>

namespace norvelle {

namespace {

constexpr int sideMargin = 8;
constexpr int verticalMargin = 6;
constexpr int rowSpacing = 4;
constexpr int rowPadding = 10;

} // namespace

ClipStripList::ClipStripList(QWidget* parent)
    : ClipListView(parent)
{
    setItemDelegate(new ClipStripDelegate(*this));
    setFocusMarkRadius(*this, cornerRadius);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

int ClipStripList::contentHeight() const
{
    const int rows = int(entries().size());
    return rows == 0 ? 0 : 2 * verticalMargin + rows * rowHeight + (rows - 1) * rowSpacing;
}

QSize ClipStripList::sizeHint() const
{
    return {320, contentHeight()};
}

QMargins ClipStripList::rowMargins(int index, int count)
{
    return {sideMargin, index == 0 ? verticalMargin : 0, sideMargin, index == count - 1 ? verticalMargin : rowSpacing};
}

QMargins ClipStripList::itemMargins(int index) const
{
    return rowMargins(index, int(entries().size()));
}

bool ClipStripList::showsStickyButton(int index) const
{
    return isHovered(index) && entries().at(index).offersSticky();
}

QRect ClipStripList::stickyButtonRect(int index) const
{
    if (!showsStickyButton(index))
        return {};
    const QRect row = itemRect(index);
    const QSizeF capsule = ClipStripDelegate::stickyCapsuleSize();
    const int width = int(std::ceil(capsule.width())) + 12;
    const int height = std::max(30, int(std::ceil(capsule.height())));
    return {row.right() + 1 - rowPadding - width, row.center().y() - height / 2, width, height};
}

QString ClipStripList::badgeText(int index)
{
    if (index < 0 || index >= badgedRows)
        return {};
    return QStringLiteral("Ctrl+%1").arg(index + 1);
}

int ClipStripList::partAt(int index, QPoint position) const
{
    return stickyButtonRect(index).contains(position) ? stickyButton : body;
}

QRect ClipStripList::partRect(int index, int part) const
{
    return part == stickyButton ? stickyButtonRect(index) : itemRect(index);
}

} // namespace norvelle
