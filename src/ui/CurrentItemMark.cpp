#include "ui/CurrentItemMark.h"

#include "ui/AccessibleItemList.h"
#include "ui/KeyboardFocusMark.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace norvelle {

namespace {

// Room kept between the mark and the edges of the sight, for its focus ring.
constexpr int markRoom = 5;

} // namespace

CurrentItemMark::CurrentItemMark(QWidget& surface)
    : QWidget(&surface)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void CurrentItemMark::place(const QRect& item, const QRect& sight, double cornerRadius)
{
    setVisible(!item.isEmpty());
    if (item.isEmpty()) {
        return;
    }
    const int lowest = sight.top() + markRoom;
    const int highest = std::max(lowest, sight.y() + sight.height() - markRoom);
    setGeometry(QRect(QPoint(item.left(), std::clamp(item.top(), lowest, highest)),
        QPoint(item.right(), std::clamp(item.bottom(), lowest, highest))));
    setFocusMarkRadius(*this, cornerRadius);
}

bool CurrentItemMark::isItemKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void CurrentItemMark::focusInEvent(QFocusEvent* event)
{
    // A click has just made the item under it current, in sight already.
    if (event->reason() != Qt::MouseFocusReason && m_arrived) {
        m_arrived();
    }
    QWidget::focusInEvent(event);
    // After the mark's own focus news, which says nothing of the item: a screen reader reads the last.
    QTimer::singleShot(0, this, [this] {
        for (QWidget* list = parentWidget(); list; list = list->parentWidget()) {
            if (const auto* items = dynamic_cast<const AccessibleItemList*>(list)) {
                AccessibleItemList::announceAccessibleCurrentItem(*list, items->accessibleCurrentItem());
                return;
            }
        }
    });
}

} // namespace norvelle
