#include "ui/AccessibleApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace norvelle {

namespace {

QList<QAccessibleInterface*> showingPopups()
{
    QList<QAccessibleInterface*> popups;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup && window->isVisible()) {
            if (QAccessibleInterface* root = window->accessibleRoot()) {
                popups.append(root);
            }
        }
    }
    return popups;
}

QAccessibleInterface* applicationFactory(const QString&, QObject* object)
{
    return object == QCoreApplication::instance() ? new AccessibleApplication : nullptr;
}

} // namespace

void AccessibleApplication::install()
{
    QAccessible::installFactory(applicationFactory);
}

int AccessibleApplication::childCount() const
{
    return QAccessibleApplication::childCount() + int(showingPopups().size());
}

QAccessibleInterface* AccessibleApplication::child(int index) const
{
    const int windows = QAccessibleApplication::childCount();
    return index < windows ? QAccessibleApplication::child(index) : showingPopups().value(index - windows);
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const
{
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0) {
        return index;
    }
    const qsizetype popup = showingPopups().indexOf(child);
    return popup < 0 ? -1 : QAccessibleApplication::childCount() + int(popup);
}

} // namespace norvelle
