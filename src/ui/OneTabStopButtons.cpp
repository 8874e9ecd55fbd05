#include "ui/OneTabStopButtons.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace norvelle {

namespace {

// -1 for the arrows towards the start of the list, 1 towards its end, 0 for any other key.
int arrowStep(const QKeyEvent& key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return 0;
    }
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return 1;
    default:
        return 0;
    }
}

} // namespace

OneTabStopButtons::OneTabStopButtons(QObject* parent)
    : QObject(parent)
{
}

void OneTabStopButtons::add(QAbstractButton* button)
{
    m_buttons << button;
    button->installEventFilter(this);
    connect(button, &QObject::destroyed, this, [this] {
        m_buttons.removeAll(nullptr);
        if (!m_current && !m_buttons.isEmpty()) {
            setCurrent(m_buttons.first());
        }
    });
    setCurrent(m_current ? m_current.data() : button);
}

void OneTabStopButtons::setCurrent(QAbstractButton* button)
{
    m_current = button;
    // Tab passes over the others; a click still focuses them.
    for (QAbstractButton* each : std::as_const(m_buttons)) {
        if (each) {
            each->setFocusPolicy(each == button ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

bool OneTabStopButtons::hasFocus() const
{
    return std::any_of(m_buttons.begin(), m_buttons.end(), [](const QPointer<QAbstractButton>& button) { return button && button->hasFocus(); });
}

QAbstractButton* OneTabStopButtons::neighbour(QAbstractButton* from, int step) const
{
    for (qsizetype at = m_buttons.indexOf(from) + step; at >= 0 && at < m_buttons.size(); at += step) {
        QAbstractButton* button = m_buttons[at];
        if (button && button->isEnabled() && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

bool OneTabStopButtons::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = static_cast<QAbstractButton*>(watched);
    if (event->type() == QEvent::FocusIn) {
        setCurrent(button);
    } else if (event->type() == QEvent::KeyPress) {
        const int step = arrowStep(*static_cast<QKeyEvent*>(event));
        if (step == 0) {
            return false;
        }
        // At either end the focus stays where it is, as in the notes.
        if (QAbstractButton* next = neighbour(button, step)) {
            next->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

} // namespace norvelle
