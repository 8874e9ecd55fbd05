#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace norvelle {

// The entry of `menu` titled `text`; none when there is no such entry.
QAction* menuEntry(const QMenu& menu, const QString& text);

// The first entry of `menu` that can be chosen; none when no entry can.
QAction* firstEntry(const QMenu& menu);

// Shows the menu `show` shows for `opener`. Asked for from the keyboard (the opener holds the
// focus the keyboard put there) it starts on its first entry, as a menu a key opens does: a
// screen reader, which follows the entry the keyboard is on, reads the menu as it opens. A click
// leaves it on none.
void showMenuFrom(const QWidget& opener, const std::function<QMenu*()>& show);

// showMenuFrom for `menu` shown at `globalPosition`.
void popUpMenuFrom(const QWidget& opener, QMenu& menu, QPoint globalPosition);

// A text the user chose (a folder's name), as an entry of `menu` shows it: cut with an
// ellipsis where it would make the menu wider than a sensible width, and with an ampersand
// shown as one rather than taken for a shortcut mark.
QString menuEntryTitle(const QMenu& menu, const QString& userText);

} // namespace norvelle
