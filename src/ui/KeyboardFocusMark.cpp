#include "ui/KeyboardFocusMark.h"

#include "ui/FocusRingColors.h"
#include "ui/RoundedPainting.h"
#include "ui/SchemeColors.h"
#include "ui/WidgetFilter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace norvelle {

namespace {

constexpr const char* radiusProperty = "norvelleFocusMarkRadius";
constexpr const char* areaProperty = "norvelleFocusMarkArea";
// Set on a window while its focus was last moved by the keyboard.
constexpr const char* keyboardProperty = "norvelleKeyboardFocus";
constexpr int ringWidth = 3;
constexpr double defaultRadius = 5;
// Room kept between a list's current item and the edges of the sight, for its ring.
constexpr int itemMarkRoom = 5;

QRect ringAround(const QWidget& control, const QWidget& host)
{
    const QRect area = control.property(areaProperty).toRect();
    const QRect marked = area.isEmpty() ? control.rect() : area;
    return QRect(control.mapTo(&host, marked.topLeft()), marked.size()).adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth);
}

// The nearest widget around the control with room for the whole ring, else the window: a
// control that fills its parent (a field in its frame, a list across a popup) is ringed from
// further out.
QWidget* ringHost(const QWidget& control)
{
    QWidget* host = control.parentWidget();
    while (!host->isWindow() && !host->rect().contains(ringAround(control, *host))) {
        host = host->parentWidget();
    }
    return host;
}

// The ring, drawn just outside the control by a widget stacked above it in the host; where the
// host has no room, it runs along the control's edge. Its colours come from what the window shows
// under it, read again whenever the ring or the control is drawn anew, since a switch of look or a
// pressed control changes that.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget& host)
        : QWidget(&host)
    {
        setObjectName(QStringLiteral("keyboardFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // A sheet the host gives its children must not fill the ring over the control.
        setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    }

    void follow(QWidget* control)
    {
        if (control != m_control) {
            if (m_control) {
                m_control->removeEventFilter(this);
            }
            if (control) {
                control->installEventFilter(this);
            }
        }
        m_control = control;
        if (!control || !control->isVisible() || !parentWidget()->isAncestorOf(control)) {
            hide();
            return;
        }
        setGeometry(ringAround(*control, *parentWidget()).intersected(parentWidget()->rect()));
        // Reading the window lays it out, which moves the control again.
        if (!m_reading) {
            m_colors = readColors();
        }
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_control || m_reading) {
            return;
        }
        const double radius = this->radius();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        strokeRounded(painter, QRectF(rect()), radius, m_colors.outer, ringWidth);
        if (m_colors.inner != m_colors.outer) {
            const int outerWidth = ringWidth - focusRingInnerWidth;
            strokeRounded(painter, QRectF(rect()).adjusted(outerWidth, outerWidth, -outerWidth, -outerWidth),
                radius < 0 ? -1 : radius - outerWidth, m_colors.inner, focusRingInnerWidth);
        }
        readAgain();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The control drew itself anew: focused, pressed, switched on.
        if (watched == m_control && event->type() == QEvent::Paint && !m_reading) {
            readAgain();
        }
        // The control's current part moved, maybe while the control lays itself out to paint:
        // the ring follows once that is over, as reading its colours paints the window.
        if (watched == m_control && event->type() == QEvent::DynamicPropertyChange
            && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == areaProperty) {
            QTimer::singleShot(0, this, [this] { follow(m_control); });
        }
        return false;
    }

private:
    // Once the event loop has drawn what is pending.
    void readAgain()
    {
        if (m_readAgain) {
            return;
        }
        m_readAgain = true;
        QTimer::singleShot(0, this, [this] {
            m_readAgain = false;
            const FocusRingColors colors = m_control && isVisible() ? readColors() : m_colors;
            if (colors != m_colors) {
                m_colors = colors;
                update();
            }
        });
    }

    // The ring's own corner radius, negative for a capsule.
    double radius() const
    {
        const QVariant stored = m_control->property(radiusProperty);
        const double radius = stored.isValid() ? stored.toDouble() : defaultRadius;
        return radius < 0 ? -1 : radius + ringWidth;
    }

    // The ring of the window's look, against what the window shows there with the ring left
    // out: a control's own palette may be one a style sheet rewrote.
    FocusRingColors readColors()
    {
        QWidget* window = m_control->window();
        const QRect ring(mapTo(window, QPoint(0, 0)), size());
        const QRect area = ring.adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth).intersected(window->rect());
        const QColor lookRing = SchemeColors(window->palette()).focusRing();
        if (area.isEmpty()) {
            return {lookRing, lookRing};
        }
        m_reading = true;
        const QImage shown = window->grab(area).toImage();
        m_reading = false;
        return focusRingColors(lookRing, shown, ring.translated(-area.topLeft()), ringWidth, radius());
    }

    QPointer<QWidget> m_control;
    FocusRingColors m_colors;
    bool m_reading = false;
    bool m_readAgain = false;
};

bool isTabReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

bool isTabKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

// A label whose links take the keyboard shows the link it is on (LinkTextLabel).
bool marksItsOwnLinks(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    return label && label->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard);
}

bool isMarkable(const QWidget& widget)
{
    return widget.parentWidget() && !widget.isWindow() && !qobject_cast<const QTextEdit*>(&widget)
        && !qobject_cast<const QPlainTextEdit*>(&widget) && !marksItsOwnLinks(widget);
}

class KeyboardFocusMarker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                focusArrived(*widget, static_cast<QFocusEvent*>(event)->reason());
            }
            break;
        case QEvent::KeyPress:
            m_tabKeyDown = isTabKey(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            m_tabKeyDown = false;
            break;
        case QEvent::FocusOut:
            if (watched == m_control) {
                unmark();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            // The control or a widget between it and the ring's host moved it.
            if (m_control && m_ring && watched->isWidgetType()
                && (watched == m_control || static_cast<QWidget*>(watched)->isAncestorOf(m_control))) {
                m_ring->follow(m_control);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusArrived(QWidget& widget, Qt::FocusReason reason)
    {
        QWidget* window = widget.window();
        // Qt hands the focus of a control that hides or is disabled on to the next one as if by
        // Tab: only a move made while the Tab key is down is the user's.
        if ((isTabReason(reason) && m_tabKeyDown) || reason == Qt::ShortcutFocusReason) {
            window->setProperty(keyboardProperty, true);
        } else if (reason == Qt::MouseFocusReason) {
            window->setProperty(keyboardProperty, false);
        }
        if (!window->property(keyboardProperty).toBool() || !isMarkable(widget)) {
            unmark();
            return;
        }
        m_control = &widget;
        QWidget* host = ringHost(widget);
        if (!m_ring || m_ring->parentWidget() != host) {
            delete m_ring;
            m_ring = new FocusRing(*host);
        }
        m_ring->follow(&widget);
    }

    void unmark()
    {
        m_control = nullptr;
        if (m_ring) {
            m_ring->hide();
        }
    }

    QPointer<QWidget> m_control;
    QPointer<FocusRing> m_ring;
    bool m_tabKeyDown = false;
};

} // namespace

QObject& keyboardFocusMarker()
{
    return widgetFilter<KeyboardFocusMarker>();
}

bool showsKeyboardFocus(const QWidget& control)
{
    return control.hasFocus() && control.window()->property(keyboardProperty).toBool();
}

void setFocusMarkItem(QAbstractScrollArea& view, const QRect& item)
{
    QRect area;
    if (!item.isEmpty()) {
        const QRect sight = view.viewport()->rect();
        const int lowest = sight.top() + itemMarkRoom;
        const int highest = std::max(lowest, sight.bottom() + 1 - itemMarkRoom);
        area = QRect(QPoint(item.left(), std::clamp(item.top(), lowest, highest)),
            QPoint(item.right(), std::clamp(item.bottom(), lowest, highest)))
                   .translated(view.viewport()->pos());
    }
    if (view.property(areaProperty).toRect() != area) {
        view.setProperty(areaProperty, area);
    }
}

void setFocusMarkRadius(QWidget& control, double radius)
{
    control.setProperty(radiusProperty, radius);
}

} // namespace norvelle
