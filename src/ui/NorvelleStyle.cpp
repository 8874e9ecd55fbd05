#include "ui/NorvelleStyle.h"

#include "ui/DialogsAbovePanels.h"
#include "ui/FocusedButtonReturn.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/SchemePalette.h"
#include "ui/ScrollIntoSight.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMenu>

#include <vector>

namespace norvelle {

namespace {

// The watchers of `widget`, in the order they are put on it: the last one sees an event first.
std::vector<QObject*> watchersOf(const QWidget& widget)
{
    std::vector<QObject*> watchers {&keyboardFocusMarker()};
    if (qobject_cast<const QAbstractButton*>(&widget)) {
        watchers.push_back(&focusedButtonReturn());
    }
    watchers.push_back(&focusInSight());
    if (widget.isWindow()) {
        watchers.push_back(&dialogsAbovePanels());
    }
    return watchers;
}

} // namespace

NorvelleStyle::NorvelleStyle(QStyle* desktop)
    : QProxyStyle(desktop)
{
}

void NorvelleStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    palette = withReadablePlaceholder(palette);
}

void NorvelleStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    for (QObject* watcher : watchersOf(*widget)) {
        widget->installEventFilter(watcher);
    }
    if (qobject_cast<QMenu*>(widget)) {
        widget->installEventFilter(this);
    } else if (widget->isWindow()) {
        takeStoredAppearance(*widget);
    }
}

void NorvelleStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    for (QObject* watcher : watchersOf(*widget)) {
        widget->removeEventFilter(watcher);
    }
    QProxyStyle::unpolish(widget);
}

bool NorvelleStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            takeLookOfOpeningWidget(*menu);
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void useNorvelleStyle()
{
    if (dynamic_cast<NorvelleStyle*>(QApplication::style())) {
        return;
    }
    // A dialog the desktop draws for Qt is a window the style cannot lift above the panels.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication::setStyle(new NorvelleStyle);
}

} // namespace norvelle
