#include "account/EmailSignInForm.h"

#include "platform/GraphemeWalker.h"

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace norvelle {

bool EmailSignInForm::canSubmit() const
{
    return !isBusy && !email->text().isEmpty()
        && GraphemeWalker::endOfFirst(password->text(), minimumPasswordCharacters).has_value();
}

void EmailSignInForm::refreshSubmit()
{
    submit->setText(isBusy ? QStringLiteral("Please wait…") : isSignUp ? QStringLiteral("Create account")
                                                                       : QStringLiteral("Sign in"));
    const bool enabled = canSubmit();
    // Disabled with the focus, the button would hand it on to the next control, where the next
    // Return does something else: it lets go and takes the focus back once it can be pressed.
    if (!enabled && submit->hasFocus()) {
        submit->clearFocus();
        submitAwaitsFocus = true;
    }
    submit->setEnabled(enabled);
    if (enabled && std::exchange(submitAwaitsFocus, false) && !submit->window()->focusWidget()) {
        submit->setFocus(Qt::OtherFocusReason);
    }
}

void EmailSignInForm::sendOnReturn(QObject& context, const std::function<void()>& send) const
{
    for (QLineEdit* field : {email, password}) {
        QObject::connect(field, &QLineEdit::returnPressed, &context, send);
    }
}

} // namespace norvelle
