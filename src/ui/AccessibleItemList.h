#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace norvelle {

// A list whose items its widget draws itself, told to screen readers as a list of named items:
// the desktop's accessibility sees the widget as a List with one ListItem per item, each with
// its name, place, and whether it is the current one, holds the keyboard, or is selected.
class AccessibleItemList {
public:
    virtual ~AccessibleItemList() = default;

    virtual int accessibleItemCount() const = 0;
    virtual QString accessibleItemName(int index) const = 0;
    // In the coordinates of the list's widget.
    virtual QRect accessibleItemRect(int index) const = 0;
    // The item the keyboard is on; -1 for none.
    virtual int accessibleCurrentItem() const = 0;
    virtual bool accessibleItemSelected(int index) const = 0;
    // Whether the keyboard focus is on the current item.
    virtual bool accessibleItemsHaveFocus() const = 0;

    // The keyboard moved onto item `index` of `list`: it has the focus, or is the one selected.
    static void announceAccessibleCurrentItem(QWidget& list, int index);

protected:
    // Called at the end of the list widget's constructor, once it is whole.
    static void exposeAccessibleItems(QWidget& list);
    // The items were replaced, added or removed.
    static void announceAccessibleItems(QWidget& list);
};

} // namespace norvelle
