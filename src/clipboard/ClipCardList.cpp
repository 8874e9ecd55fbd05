#include "clipboard/ClipCardList.h"

#include "clipboard/ClipCardDelegate.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/MenuEntry.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

namespace norvelle {

namespace {

constexpr int bottomMargin = 16;
constexpr int cardSpacing = 8;

bool isPlain(const QKeyEvent& key)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

ClipCardList::ClipCardList(QWidget* parent)
    : ClipListView(parent)
{
    setItemDelegate(new ClipCardDelegate(*this));
    setFocusMarkRadius(*this, cornerRadius);
}

QMargins ClipCardList::cardMargins(int index, int count)
{
    return {sideMargin, 0, sideMargin, index == count - 1 ? bottomMargin : cardSpacing};
}

QMargins ClipCardList::itemMargins(int index) const
{
    return cardMargins(index, int(entries().size()));
}

// A click makes its card current, in sight already.
void ClipCardList::pressed(int index)
{
    setCurrentRow(index);
    setFocus(Qt::MouseFocusReason);
}

void ClipCardList::keyPressEvent(QKeyEvent* event)
{
    const int row = currentRow();
    if (row < 0) {
        ClipListView::keyPressEvent(event);
        return;
    }
    const QUuid id = entries().at(row).id;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isPlain(*event)) {
        scrollTo(currentIndex());
        emit clicked(id, body);
    } else if (key == Qt::Key_Delete && isPlain(*event)) {
        emit clicked(id, int(Action::remove));
    } else if (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        openCurrentCardMenu();
    } else {
        ClipListView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ClipCardList::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse || currentRow() < 0) {
        ClipListView::contextMenuEvent(event);
        return;
    }
    openCurrentCardMenu();
}

// The menu keys: the current card's buttons, as a menu at that card.
void ClipCardList::openCurrentCardMenu()
{
    const int row = currentRow();
    scrollTo(currentIndex());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Action action : offeredActions(row)) {
        connect(menu->addAction(buttonHelp(action)), &QAction::triggered, this,
            [this, id = entries().at(row).id, action] { emit clicked(id, int(action)); });
    }
    menu->popup(viewport()->mapToGlobal(itemRect(row).center()));
    // On its first entry, as a menu a key opens is: a screen reader reads it at once.
    menu->setActiveAction(firstEntry(*menu));
}

QList<ClipCardList::Action> ClipCardList::actions(int index) const
{
    return isHovered(index) ? offeredActions(index) : QList<Action>();
}

QList<ClipCardList::Action> ClipCardList::offeredActions(int index) const
{
    QList<Action> shown;
    if (entries().at(index).offersSticky())
        shown << Action::newSticky;
    shown << Action::copy << Action::remove;
    return shown;
}

QRect ClipCardList::buttonRect(int index, Action action) const
{
    const QList<Action> shown = actions(index);
    const qsizetype position = shown.indexOf(action);
    if (position < 0)
        return {};
    const QRect card = itemRect(index);
    const int fromRight = int(shown.size() - 1 - position);
    const int right = card.right() + 1 - cardPadding - fromRight * (buttonSide + buttonSpacing);
    return {right - buttonSide, card.center().y() - buttonSide / 2, buttonSide, buttonSide};
}

QString ClipCardList::buttonHelp(Action action)
{
    switch (action) {
    case Action::newSticky: return QStringLiteral("New sticky from this clip");
    case Action::copy: return QStringLiteral("Copy this clip");
    case Action::remove: return QStringLiteral("Delete this clip");
    }
    return {};
}

int ClipCardList::partAt(int index, QPoint position) const
{
    for (Action action : actions(index)) {
        if (buttonRect(index, action).contains(position))
            return int(action);
    }
    return body;
}

QRect ClipCardList::partRect(int index, int part) const
{
    return part == body ? itemRect(index) : buttonRect(index, Action(part));
}

bool ClipCardList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Target target = targetAt(help->pos());
        if (target.part != body) {
            const auto action = Action(target.part);
            QToolTip::showText(help->globalPos(), buttonHelp(action), viewport(), buttonRect(target.index, action));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return ClipListView::viewportEvent(event);
}

} // namespace norvelle
