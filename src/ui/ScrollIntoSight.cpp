#include "ui/ScrollIntoSight.h"

#include "ui/WidgetFilter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace norvelle {

namespace {

// The focus ring is drawn this far outside its control.
constexpr int ringRoomPx = 6;

class FocusInSight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && isMoved(static_cast<QFocusEvent*>(event)->reason())) {
            bringIntoSight(*static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    // A click focuses what is in sight; a window coming back or a closing popup give the focus
    // back where it was, and leave the form where the user scrolled it.
    static bool isMoved(Qt::FocusReason reason)
    {
        return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    }
};

class SightOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent when the message itself appears, not when the pane around it is shown.
        if (event->type() == QEvent::ShowToParent) {
            QPointer<QWidget> message = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, message, [message] {
                // The form grows for the message before the message can be shown in it.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (message && message->isVisible()) {
                    bringIntoSight(*message);
                }
            });
        }
        return false;
    }
};

} // namespace

void bringIntoSight(QWidget& widget)
{
    for (QWidget* outer = widget.parentWidget(); outer; outer = outer->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(outer);
        if (area && area->widget() && area->widget()->isAncestorOf(&widget)) {
            area->ensureWidgetVisible(&widget, ringRoomPx, ringRoomPx);
        }
    }
}

QObject& focusInSight()
{
    return widgetFilter<FocusInSight>();
}

void bringIntoSightWhenShown(QWidget& message)
{
    message.installEventFilter(new SightOnShow(&message));
}

} // namespace norvelle
