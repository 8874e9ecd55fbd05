#include "ui/PasswordField.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>

namespace norvelle {

namespace {

QAccessible::UpdateHandler earlierHandler = nullptr;

void tellAsSeen(QAccessibleEvent* event);

// An installed handler takes the place of the desktop's bridge, so the news reaches the bridge
// through Qt again with the handler out of the way. Qt applies a list's model change before the
// handler too; doing it again is harmless, as list cells find their rows anew.
void passOn(QAccessibleEvent* event)
{
    if (earlierHandler) {
        earlierHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellAsSeen);
}

// What the eye sees of `text` in `field`, which hides what is typed.
QString shown(const QLineEdit& field, const QString& text)
{
    if (field.echoMode() == QLineEdit::NoEcho) {
        return {};
    }
    return QString(text.size(), QChar(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field)));
}

void tellAsSeen(QAccessibleEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(event->object());
    if (!field || field->echoMode() == QLineEdit::Normal) {
        passOn(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent seen(field, inserted->changePosition(), shown(*field, inserted->textInserted()));
        passOn(&seen);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent seen(field, removed->changePosition(), shown(*field, removed->textRemoved()));
        passOn(&seen);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent seen(field, updated->changePosition(), shown(*field, updated->textRemoved()),
            shown(*field, updated->textInserted()));
        passOn(&seen);
        return;
    }
    default:
        passOn(event);
    }
}

} // namespace

void makePasswordField(QLineEdit& field)
{
    static const bool installed = [] {
        earlierHandler = QAccessible::installUpdateHandler(tellAsSeen);
        return true;
    }();
    Q_UNUSED(installed);
    field.setEchoMode(QLineEdit::Password);
}

} // namespace norvelle
