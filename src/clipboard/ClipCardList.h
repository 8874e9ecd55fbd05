#pragma once

#include "clipboard/ClipListWidget.h"

#include <QTextLayout>
#include <QUuid>

#include <memory>
#include <vector>

namespace norvelle {

class CurrentItemMark;

// The clip cards of the history pane, drawn in one widget: the image or a kind icon, the title
// on up to two lines, source and age, and on the card under the pointer the buttons new sticky,
// copy and delete. Its height follows its width (titles wrap). The cards are one Tab stop: the
// arrows walk the current card, Return uses its clip as a click does, Delete removes it and the
// menu keys give its buttons' actions at the card.
class ClipCardList : public ClipListWidget {
    Q_OBJECT
public:
    // The hover buttons, also the part numbers of clicked().
    enum class Action { newSticky,
        copy,
        remove };

    explicit ClipCardList(QWidget* parent = nullptr);
    ~ClipCardList() override;

    QRect itemRect(int index) const override;
    // A hover button of card `index`; empty when that card does not show it.
    QRect buttonRect(int index, Action action) const;
    static QString buttonHelp(Action action);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The card the keyboard is on; -1 while the list is empty.
    int currentIndex() const { return m_current; }
    int accessibleCurrentItem() const override { return m_current; }
    bool accessibleItemSelected(int index) const override { return index == m_current; }
    bool accessibleItemsHaveFocus() const override;

protected:
    int partAt(int index, QPoint position) const override;
    QRect partRect(int index, int part) const override;
    void paintItem(QPainter& painter, int index, const QDateTime& now) const override;
    void entriesChanged() override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Card {
        QRect rect;
        std::unique_ptr<QTextLayout> title;
        qreal titleHeight = 0;
    };
    void layoutCards(int width);
    std::vector<Card> makeCards(int width) const;
    // The buttons card `index` shows while hovered; actions() those it shows now.
    QList<Action> offeredActions(int index) const;
    QList<Action> actions(int index) const;
    void setCurrent(int index);
    void placeCurrentMark();
    void revealCurrent();
    void openCurrentCardMenu();

    std::vector<Card> m_cards;
    int m_laidOutWidth = -1;
    int m_current = -1;
    QUuid m_currentID;
    CurrentItemMark* m_currentMark;
};

} // namespace norvelle
