#include "ui/LinkTextLabel.h"

#include "ui/AccessibleLinkText.h"
#include "ui/NorvelleStyle.h"
#include "ui/SchemeColors.h"
#include "ui/SharedStyle.h"
#include "ui/TextContrast.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace norvelle {

namespace {

// The link the keyboard is on is filled with the look's focus ring colour, its words in the
// shade that reads best on it, instead of Qt's dotted box: a change the eye sees at once, in a
// colour that stands out from the window as the ring does.
class FocusedLinkStyle : public NorvelleStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* answer) const override
    {
        auto* format = qstyleoption_cast<QStyleHintReturnVariant*>(answer);
        if (hint != SH_TextControl_FocusIndicatorTextCharFormat || !option || !format) {
            return NorvelleStyle::styleHint(hint, option, widget, answer);
        }
        const QColor fill = SchemeColors(option->palette).focusRing();
        QTextCharFormat focused;
        focused.setBackground(fill);
        focused.setForeground(QColor(compareTextContrast(fill.name()) ? Qt::white : Qt::black));
        format->variant = QVariant::fromValue(QTextFormat(focused));
        return 1;
    }
};

QAccessibleInterface* linkTextFactory(const QString&, QObject* object)
{
    auto* label = dynamic_cast<LinkTextLabel*>(object);
    return label ? new AccessibleLinkText(*label) : nullptr;
}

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
    QAccessible::installFactory(linkTextFactory);
}

QStringList LinkTextLabel::links() const
{
    QTextDocument document;
    document.setHtml(text());
    QStringList words;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isAnchor()) {
                words << fragment.fragment().text();
            }
        }
    }
    return words;
}

int LinkTextLabel::focusedLink() const
{
    return hasFocus() && hasSelectedText() ? int(links().indexOf(selectedText())) : -1;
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
    // Once the label's own focus is told, the link's.
    QMetaObject::invokeMethod(this, &LinkTextLabel::linkFocusMoved, Qt::QueuedConnection);
}

bool LinkTextLabel::focusNextPrevChild(bool next)
{
    const int from = focusedLink();
    const bool moved = TextLabel::focusNextPrevChild(next);
    if (hasFocus() && focusedLink() != from) {
        linkFocusMoved();
    }
    return moved;
}

void LinkTextLabel::linkFocusMoved()
{
    const int link = focusedLink();
    if (link < 0 || !QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface* label = QAccessible::queryAccessibleInterface(this)) {
        if (QAccessibleInterface* focused = label->child(link)) {
            QAccessibleEvent focus(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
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
