#include "app/QuitWithUnsavedNotes.h"

#include "objectstore/ObjectContext.h"
#include "platform/SharedServices.h"
#include "platform/UserDefaults.h"
#include "ui/MessageBoxRoom.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace norvelle {

namespace {

// What this run of the program has asked and been answered; ends with the shared services, so
// a later run (a test's) starts with no question open and nothing given up.
struct QuitAnswers {
    QPointer<QMessageBox> openQuestion;
    bool givenUp = false;
};

QuitAnswers& answers()
{
    return SharedServices::get<QuitAnswers>([] { return std::make_unique<QuitAnswers>(); });
}

void saveThenQuit(ObjectContext& context, const QPointer<QWidget>& hadKeyboard);

// Answered without a nested event loop: the windows behind it keep drawing and the store's
// other work goes on while the user decides. Kept running, the program gives the keyboard back
// to the window that had it: the window manager would leave it with none.
void ask(ObjectContext& context, const QString& text, const QString& details, const QPointer<QWidget>& hadKeyboard)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Norvelle"), text);
    box->setInformativeText(details);
    QPushButton* retry = box->addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
    QPushButton* keep = box->addButton(QStringLiteral("Keep Norvelle Running"), QMessageBox::RejectRole);
    QPushButton* quit = box->addButton(QStringLiteral("Quit Anyway"), QMessageBox::DestructiveRole);
    box->setDefaultButton(retry);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    giveMessageRoom(*box);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&context, retry, quit, hadKeyboard](QAbstractButton* clicked) {
        // This box closes with the click; a second try asks anew.
        answers().openQuestion = nullptr;
        if (clicked == retry) {
            saveThenQuit(context, hadKeyboard);
        } else if (clicked == quit) {
            answers().givenUp = true;
            QCoreApplication::quit();
        }
    });
    // Also when the window manager closes the box, which clicks no button.
    QObject::connect(box, &QDialog::finished, box, [box, retry, quit, hadKeyboard] {
        const QAbstractButton* clicked = box->clickedButton();
        if (clicked != retry && clicked != quit && hadKeyboard) {
            hadKeyboard->activateWindow();
        }
    });
    answers().openQuestion = box;
    box->open();
}

void saveThenQuit(ObjectContext& context, const QPointer<QWidget>& hadKeyboard)
{
    if (QuitWithUnsavedNotes::asking()) {
        QuitWithUnsavedNotes::asking()->raise();
        QuitWithUnsavedNotes::asking()->activateWindow();
        return;
    }
    if (context.hasChanges()) {
        if (const std::optional<ObjectStoreError> error = context.save()) {
            if (error->code() == ObjectStoreError::Code::WaitingForBackgroundSave) {
                // Quits once the large note being saved is in and these changes follow it.
                QTimer::singleShot(ObjectContext::saveWaitingRetryMs, &context, [&context, hadKeyboard] { saveThenQuit(context, hadKeyboard); });
                return;
            }
            ask(context, QStringLiteral("Some notes could not be saved."),
                error->localizedDescription()
                    + QStringLiteral(".\n\nIf Norvelle quits now, what was not saved is lost. Free some space or "
                                     "close the program using your notes, then try again."),
                hadKeyboard);
            return;
        }
    }
    if (const std::optional<QString> failure = UserDefaults::standard().lastSaveFailure()) {
        ask(context, QStringLiteral("Some settings could not be saved."),
            *failure
                + QStringLiteral(".\n\nIf Norvelle quits now, the settings it could not save are lost. Free "
                                 "some space, then try again."),
            hadKeyboard);
        return;
    }
    QCoreApplication::quit();
}

} // namespace

void QuitWithUnsavedNotes::request(ObjectContext& context)
{
    saveThenQuit(context, QApplication::activeWindow());
}

QMessageBox* QuitWithUnsavedNotes::asking()
{
    return answers().openQuestion.data();
}

bool QuitWithUnsavedNotes::unsavedNotesGivenUp()
{
    return answers().givenUp;
}

} // namespace norvelle
