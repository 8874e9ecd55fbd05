#include "ui/SpokenListView.h"

#include <QAccessible>
#include <QTimer>

namespace norvelle {

void SpokenListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt's list adds nothing to the item view's own but that news.
    if (hasFocus()) {
        QListView::currentChanged(current, previous);
    } else {
        QAbstractItemView::currentChanged(current, previous);
    }
}

void SpokenListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (QAccessible::isActive() && hasFocus() && currentIndex().isValid()) {
            QAccessibleEvent focused(this, QAccessible::Focus);
            focused.setChild(currentIndex().row());
            QAccessible::updateAccessibility(&focused);
        }
    });
}

} // namespace norvelle
