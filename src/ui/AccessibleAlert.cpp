#include "ui/AccessibleAlert.h"

#include <QLabel>
#include <QTextDocumentFragment>

namespace norvelle {

namespace {

constexpr const char* alertProperty = "norvelleAccessibleAlert";

QAccessibleInterface* alertFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    return label && label->property(alertProperty).toBool() ? new AccessibleAlert(*label) : nullptr;
}

} // namespace

AccessibleAlert::AccessibleAlert(QLabel& label)
    : QAccessibleWidget(&label, QAccessible::Notification)
{
}

void AccessibleAlert::mark(QLabel& label)
{
    QAccessible::installFactory(alertFactory);
    label.setProperty(alertProperty, true);
    // A label that already spoke (its text was set) has its plain interface: it makes way.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(&label);
        known && known->role() != QAccessible::Notification) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

QAccessible::Role AccessibleAlert::role() const
{
    return QAccessible::Notification;
}

QString AccessibleAlert::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name) {
        return QAccessibleWidget::text(kind);
    }
    const auto* label = static_cast<const QLabel*>(widget());
    if (!label->accessibleName().isEmpty()) {
        return label->accessibleName();
    }
    return label->textFormat() == Qt::PlainText ? label->text()
                                                : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

} // namespace norvelle
