#include "ui/AccessiblePages.h"

#include <QStackedWidget>

namespace norvelle {

namespace {

constexpr const char* pagesProperty = "norvelleAccessiblePages";

QAccessibleInterface* pagesFactory(const QString&, QObject* object)
{
    auto* stack = qobject_cast<QStackedWidget*>(object);
    return stack && stack->property(pagesProperty).toBool() ? new AccessiblePages(*stack) : nullptr;
}

} // namespace

AccessiblePages::AccessiblePages(QStackedWidget& stack)
    : QAccessibleWidget(&stack, QAccessible::Grouping)
{
}

void AccessiblePages::mark(QStackedWidget& stack)
{
    QAccessible::installFactory(pagesFactory);
    stack.setProperty(pagesProperty, true);
}

} // namespace norvelle
