#include "ui/LinkTextLabel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace norvelle {

LinkTextLabel::LinkTextLabel(const QFont& font, SchemeColorRole color, QWidget* parent)
    : TextLabel({}, font, std::move(color), parent)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A click on the words around the links takes no focus.
    setFocusPolicy(Qt::TabFocus);
}

void LinkTextLabel::focusInEvent(QFocusEvent* event)
{
    TextLabel::focusInEvent(event);
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (!forward && event->reason() != Qt::BacktabFocusReason) {
        return;
    }
    // From the start (or the end) of the text the next link along is the first (or the last).
    QTextDocument document;
    document.setHtml(text());
    setSelection(forward ? 0 : document.characterCount() - 1, 0);
    focusNextPrevChild(forward);
}

void LinkTextLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        QKeyEvent open(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        TextLabel::keyPressEvent(&open);
        event->setAccepted(open.isAccepted());
        return;
    }
    TextLabel::keyPressEvent(event);
}

} // namespace norvelle
