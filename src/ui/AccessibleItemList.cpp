#include "ui/AccessibleItemList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace norvelle {

namespace {

const AccessibleItemList* itemsOf(const QWidget* widget)
{
    return dynamic_cast<const AccessibleItemList*>(widget);
}

// One drawn item, known by its place in the list, so that it reads what the list shows now.
class ItemAccessible : public QAccessibleInterface {
public:
    ItemAccessible(QWidget* list, int index)
        : m_list(list)
        , m_index(index)
    {
    }

    int index() const { return m_index; }
    const QWidget* list() const { return m_list; }

    bool isValid() const override
    {
        const AccessibleItemList* items = itemsOf(m_list);
        return items && m_index < items->accessibleItemCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? itemsOf(m_list)->accessibleItemName(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect item = itemsOf(m_list)->accessibleItemRect(m_index);
        return {m_list->mapToGlobal(item.topLeft()), item.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const AccessibleItemList& items = *itemsOf(m_list);
        const bool current = items.accessibleCurrentItem() == m_index;
        state.focusable = true;
        state.selectable = true;
        state.active = current;
        state.focused = current && items.accessibleItemsHaveFocus();
        state.selected = items.accessibleItemSelected(m_index);
        state.invisible = !m_list->isVisible();
        state.offscreen = !m_list->visibleRegion().intersects(items.accessibleItemRect(m_index));
        return state;
    }

private:
    QPointer<QWidget> m_list;
    int m_index;
};

// The list's widget as a List whose children are its drawn items (its scroll bars and other
// parts are left out: the items are what it shows).
class ItemListAccessible : public QAccessibleWidget {
public:
    explicit ItemListAccessible(QWidget* list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }
    ~ItemListAccessible() override { forgetItemsFrom(0); }

    int childCount() const override { return items().accessibleItemCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (const auto known = m_itemIds.constFind(index); known != m_itemIds.constEnd()) {
            return QAccessible::accessibleInterface(*known);
        }
        auto* item = new ItemAccessible(widget(), index);
        m_itemIds.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const ItemAccessible*>(child);
        return item && item->list() == widget() && item->isValid() ? item->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < childCount(); ++index) {
            if (items().accessibleItemRect(index).contains(point)) {
                return child(index);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return items().accessibleItemsHaveFocus() ? child(items().accessibleCurrentItem()) : nullptr;
    }

    // Items past the end are gone: their interfaces with them.
    void forgetItemsFrom(int count)
    {
        for (auto known = m_itemIds.begin(); known != m_itemIds.end();) {
            if (known.key() >= count) {
                QAccessible::deleteAccessibleInterface(known.value());
                known = m_itemIds.erase(known);
            } else {
                ++known;
            }
        }
    }

private:
    const AccessibleItemList& items() const { return *itemsOf(widget()); }

    mutable QHash<int, QAccessible::Id> m_itemIds;
};

QAccessibleInterface* itemListFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && itemsOf(widget) ? new ItemListAccessible(widget) : nullptr;
}

} // namespace

void AccessibleItemList::exposeAccessibleItems(QWidget& list)
{
    static const bool installed = [] {
        QAccessible::installFactory(itemListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Qt makes and keeps the interface of a widget whose base is still being built when that base
    // reports a change, and it is a plain one: replace it.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&list);
    if (known && !dynamic_cast<ItemListAccessible*>(known)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

void AccessibleItemList::announceAccessibleItems(QWidget& list)
{
    if (!QAccessible::isActive()) {
        return;
    }
    if (auto* accessible = dynamic_cast<ItemListAccessible*>(QAccessible::queryAccessibleInterface(&list))) {
        accessible->forgetItemsFrom(itemsOf(&list)->accessibleItemCount());
    }
    QAccessibleEvent reordered(&list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void AccessibleItemList::announceAccessibleCurrentItem(QWidget& list, int index)
{
    if (!QAccessible::isActive() || index < 0) {
        return;
    }
    // Where the keyboard stays elsewhere (a search field above the list), the item becomes the
    // current and selected one without the focus.
    if (itemsOf(&list)->accessibleItemsHaveFocus()) {
        QAccessibleEvent focused(&list, QAccessible::Focus);
        focused.setChild(index);
        QAccessible::updateAccessibility(&focused);
        return;
    }
    QAccessible::State changed;
    changed.active = true;
    changed.selected = true;
    QAccessibleStateChangeEvent current(&list, changed);
    current.setChild(index);
    QAccessible::updateAccessibility(&current);
}

} // namespace norvelle
