#pragma once

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>

namespace norvelle {

// Makes a list of buttons one Tab stop, as the notes are: Tab lands on the current button, the
// arrows move the focus and the current one along the list, and Space or Return presses it.
// The buttons keep their place in the window's Tab chain; a click makes the clicked one current.
class OneTabStopButtons : public QObject {
    Q_OBJECT
public:
    explicit OneTabStopButtons(QObject* parent = nullptr);

    // Joins the list after the buttons already in it: the arrows follow this order.
    void add(QAbstractButton* button);
    void setCurrent(QAbstractButton* button);
    // Whether a button of the list holds the focus.
    bool hasFocus() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* neighbour(QAbstractButton* from, int step) const;

    QList<QPointer<QAbstractButton>> m_buttons;
    QPointer<QAbstractButton> m_current;
};

} // namespace norvelle
