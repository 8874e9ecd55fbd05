#include "ui/LinkTextLabel.h"

#include "ui/SchemeColors.h"
#include "ui/SharedStyle.h"
#include "ui/TextContrast.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>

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

// The label as a screen reader meets it: a link, named by the words of the one the keyboard is on,
// else by the whole text.
class AccessibleLinkText : public QAccessibleWidget {
public:
    explicit AccessibleLinkText(LinkTextLabel& label)
        : QAccessibleWidget(&label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* label = static_cast<const LinkTextLabel*>(widget());
        if (kind != QAccessible::Name) {
            return QAccessibleWidget::text(kind);
        }
        const QString link = label->focusedLink();
        return link.isEmpty() ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : link;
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
    static const bool readAsLinks = [] {
        QAccessible::installFactory(linkTextFactory);
        return true;
    }();
    Q_UNUSED(readAsLinks);
}

QString LinkTextLabel::focusedLink() const
{
    return hasFocus() ? selectedText() : QString();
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

void LinkTextLabel::focusOutEvent(QFocusEvent* event)
{
    TextLabel::focusOutEvent(event);
    linkFocusMoved();
}

bool LinkTextLabel::focusNextPrevChild(bool next)
{
    const bool moved = TextLabel::focusNextPrevChild(next);
    linkFocusMoved();
    return moved;
}

void LinkTextLabel::linkFocusMoved()
{
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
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
