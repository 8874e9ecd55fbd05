#pragma once

#include <QWidget>

#include <functional>

namespace norvelle {

// The keyboard's place in a list that a widget draws itself: one Tab stop laid over the current
// item, so that the program's focus ring marks that item, kept inside the part of the list in
// sight. The list's keys reach the list as the mark passes them on.
class CurrentItemMark : public QWidget {
public:
    explicit CurrentItemMark(QWidget& surface);

    // Over `item`, both in the surface's coordinates, its top and bottom kept within `sight`;
    // hidden for an empty item. `cornerRadius` is the item's, which the ring follows.
    void place(const QRect& item, const QRect& sight, double cornerRadius);
    // Whether the list acts on `key`: one without modifiers (the keypad's count as none), or
    // Shift+F10, its current item's menu.
    static bool isItemKey(const QKeyEvent& key);
    // Called when Tab or Shift+Tab brings the keyboard to the list, to bring the item into sight.
    void setOnKeyboardArrival(std::function<void()> arrived) { m_arrived = std::move(arrived); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_arrived;
};

} // namespace norvelle
