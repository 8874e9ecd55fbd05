#include "ui/MenuEntry.h"

#include "ui/KeyboardFocusMark.h"

#include <QFontMetricsF>
#include <QMenu>

namespace norvelle {

QAction* menuEntry(const QMenu& menu, const QString& text)
{
    for (QAction* candidate : menu.actions()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

QAction* firstEntry(const QMenu& menu)
{
    for (QAction* candidate : menu.actions()) {
        if (!candidate->isSeparator() && candidate->isVisible() && candidate->isEnabled()) {
            return candidate;
        }
    }
    return nullptr;
}

void showMenuFrom(const QWidget& opener, const std::function<QMenu*()>& show)
{
    // Asked before the menu shows: a menu shown before may take the focus from the opener.
    const bool fromKeyboard = showsKeyboardFocus(opener);
    QMenu* shown = show();
    if (shown && fromKeyboard) {
        shown->setActiveAction(firstEntry(*shown));
    }
}

void popUpMenuFrom(const QWidget& opener, QMenu& menu, QPoint globalPosition)
{
    showMenuFrom(opener, [&] {
        menu.popup(globalPosition);
        return &menu;
    });
}

QString menuEntryTitle(const QMenu& menu, const QString& userText)
{
    constexpr qreal widestTitle = 320;
    const QString cut = QFontMetricsF(menu.font()).elidedText(userText, Qt::ElideRight, widestTitle);
    return QString(cut).replace(u'&', QStringLiteral("&&"));
}

} // namespace norvelle
