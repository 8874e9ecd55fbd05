#include "ui/FieldFocusNews.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace norvelle {

namespace {

bool selectsAllOnFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Watches one field: a field's own filters see its focus before the field does. A focus that
// would select the text (Tab, a shortcut) reaches the field as a plain one, and the text is
// selected once Qt has told of the focus (at the latest as the next key comes, which then types
// over it as it would have): a screen reader, which drops the earlier of two like reports, would
// otherwise meet the field first through its selection and stay silent.
class FocusNewsFirst : public QObject {
public:
    explicit FocusNewsFirst(QLineEdit& field)
        : QObject(&field)
        , m_field(field)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!selectsAllOnFocus(static_cast<QFocusEvent*>(event)->reason())) {
                return false;
            }
            m_selectPending = true;
            {
                QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(&m_field, &plain);
            }
            QMetaObject::invokeMethod(this, &FocusNewsFirst::selectPending, Qt::QueuedConnection);
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            selectPending();
            return false;
        case QEvent::FocusOut:
            m_selectPending = false;
            return false;
        default:
            return false;
        }
    }

private:
    void selectPending()
    {
        if (m_selectPending) {
            m_selectPending = false;
            m_field.selectAll();
        }
    }

    QLineEdit& m_field;
    bool m_selectPending = false;
};

} // namespace

void announceFocusFirst(QLineEdit& field)
{
    field.installEventFilter(new FocusNewsFirst(field));
}

} // namespace norvelle
