#include "ui/DialogsAbovePanels.h"

#include "platform/PanelWindowHints.h"
#include "ui/WidgetFilter.h"

#include <QEvent>
#include <QWidget>

namespace norvelle {

namespace {

bool isDialog(const QWidget& window)
{
    return window.isWindow() && (window.windowType() == Qt::Dialog || window.windowType() == Qt::Sheet);
}

class DialogsAbovePanels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous one comes of a window already mapped, which the window manager has placed.
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) {
            return false;
        }
        auto* window = static_cast<QWidget*>(watched);
        // Shown by the program, not yet mapped: in time for the window manager.
        if (isDialog(*window) && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            PanelWindowHints::keepAbove(*window);
        }
        return false;
    }
};

} // namespace

QObject& dialogsAbovePanels()
{
    return widgetFilter<DialogsAbovePanels>();
}

} // namespace norvelle
