#include "sticky/StickyControlsKeyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace norvelle {

namespace {

Qt::KeyboardModifiers modifiersOf(const QKeyEvent& key)
{
    return key.modifiers() & ~Qt::KeypadModifier;
}

// F6 and Ctrl+Tab go between the text and the controls, either way.
bool switchesPlace(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_F6 && modifiersOf(key) == Qt::NoModifier)
        || (key.key() == Qt::Key_Tab && modifiersOf(key) == Qt::ControlModifier);
}

} // namespace

StickyControlsKeyboard::StickyControlsKeyboard(QWidget& text, QList<QAbstractButton*> controls)
    : QObject(&text)
    , m_text(text)
    , m_controls(std::move(controls))
{
    text.installEventFilter(this);
    for (QAbstractButton* control : m_controls) {
        control->installEventFilter(this);
    }
}

bool StickyControlsKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == &m_text) {
        return keyInText(key);
    }
    const qsizetype index = m_controls.indexOf(qobject_cast<QAbstractButton*>(watched));
    return index >= 0 && keyOnControl(index, key);
}

bool StickyControlsKeyboard::keyInText(const QKeyEvent& key)
{
    if (!switchesPlace(key)) {
        return false;
    }
    focusFrom(0, 1, Qt::ShortcutFocusReason);
    return true;
}

bool StickyControlsKeyboard::keyOnControl(qsizetype index, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = modifiersOf(key);
    if (switchesPlace(key) || (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)) {
        m_text.setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        focusFrom(index - 1, -1, Qt::BacktabFocusReason);
        return true;
    }
    if (key.key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        focusFrom(index + 1, 1, Qt::TabFocusReason);
        return true;
    }
    return false;
}

void StickyControlsKeyboard::focusFrom(qsizetype index, int step, Qt::FocusReason reason)
{
    const qsizetype count = m_controls.size();
    for (qsizetype tried = 0; tried < count; ++tried, index += step) {
        QAbstractButton* control = m_controls[(index % count + count) % count];
        if (control->isEnabled() && control->isVisible()) {
            control->setFocus(reason);
            return;
        }
    }
}

} // namespace norvelle
