#pragma once

#include "clipboard/ClipListView.h"

namespace norvelle {

// The clip cards of the history pane: the image or a kind icon, the title on up to two lines,
// source and age, and on the card under the pointer the buttons new sticky, copy and delete.
// The cards are one Tab stop: Qt's keys walk the current card, Return uses its clip as a click
// does, Delete removes it and the menu keys give its buttons' actions at the card.
class ClipCardList : public ClipListView {
    Q_OBJECT
public:
    // The hover buttons, also the part numbers of clicked().
    enum class Action { newSticky,
        copy,
        remove };

    // The cards' measures, which their delegate draws by.
    static constexpr int sideMargin = 16;
    static constexpr int cardPadding = 12;
    static constexpr int buttonSide = 26;
    static constexpr int buttonSpacing = 4;
    static constexpr int cornerRadius = 12;

    explicit ClipCardList(QWidget* parent = nullptr);

    // A hover button of card `index`; empty when that card does not show it.
    QRect buttonRect(int index, Action action) const;
    // The buttons card `index` shows now.
    QList<Action> actions(int index) const;
    static QString buttonHelp(Action action);
    // The room around card `index` of `count` within its place in the view.
    static QMargins cardMargins(int index, int count);

protected:
    int partAt(int index, QPoint position) const override;
    QRect partRect(int index, int part) const override;
    QMargins itemMargins(int index) const override;
    void pressed(int index) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The buttons card `index` shows while hovered.
    QList<Action> offeredActions(int index) const;
    void openCurrentCardMenu();
};

} // namespace norvelle
