#include "ui/FieldFocusNews.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>

namespace norvelle {

namespace {

// Watches one field: a field's own filters see its focus before the field does.
class FocusNewsFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            QAccessibleEvent focus(watched, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return false;
    }
};

} // namespace

void announceFocusFirst(QLineEdit& field)
{
    field.installEventFilter(new FocusNewsFirst(&field));
}

} // namespace norvelle
