#include "ui/LinkTextLabel.h"

#include "ui/SchemeColors.h"
#include "ui/SharedStyle.h"
#include "ui/TextContrast.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QTextDocument>

namespace norvelle {

namespace {

// The link the keyboard is on is filled with the look's focus ring colour, its words in the
// shade that reads best on it, instead of Qt's dotted box: a change the eye sees at once, in a
// colour that stands out from the window as the ring does.
class FocusedLinkStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* answer) const override
    {
        auto* format = qstyleoption_cast<QStyleHintReturnVariant*>(answer);
        if (hint != SH_TextControl_FocusIndicatorTextCharFormat || !option || !format) {
            return QProxyStyle::styleHint(hint, option, widget, answer);
        }
        const QColor fill = SchemeColors(option->palette).focusRing();
        QTextCharFormat focused;
        focused.setBackground(fill);
        focused.setForeground(QColor(compareTextContrast(fill.name()) ? Qt::white : Qt::black));
        format->variant = QVariant::fromValue(QTextFormat(focused));
        return 1;
    }
};

} // namespace

LinkTextLabel::LinkTextLabel(const QFont& font, SchemeColorRole color, QWidget* parent)
    : TextLabel({}, font, std::move(color), parent)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A click on the words around the links takes no focus.
    setFocusPolicy(Qt::TabFocus);
    setStyle(sharedStyle<FocusedLinkStyle>());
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
