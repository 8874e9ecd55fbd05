#pragma once

#include <QListView>

namespace norvelle {

// A list whose focus news follows the keyboard. Qt's list tells assistive tools that each new
// current item took the focus wherever the keyboard is, so a screen reader reads an item of a
// list being filled or filtered beside the control the user is on: here only while the list
// holds the focus. And Qt's news of the list taking the focus says nothing of the item the
// keyboard is on: here the news of that item follows, which a screen reader reads last.
class SpokenListView : public QListView {
public:
    using QListView::QListView;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace norvelle
