// Sheets and dialogs opened while notes float over the window they belong to: the real window
// manager stacks each one above every note for as long as it is open.
#include "app/AppDelegateFixture.h"
#include "sticky/KeyablePanel.h"
#include "sticky/StickyControllerTable.h"
#include "sticky/StickyWindowController.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/PointerDrag.h"
#include "support/WindowStacking.h"
#include "ui/PlainButton.h"
#include "workspace/MainAppWindowController.h"
#include "workspace/MainSection.h"
#include "workspace/NewFolderSheet.h"
#include "workspace/WorkspaceDetailColumn.h"
#include "workspace/WorkspaceSidebar.h"
#include "workspace/WorkspaceView.h"

#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace norvelle::test {
namespace {

constexpr int waitMs = 20000;

class DialogsAboveStickiesX11Test : public AppDelegateTest {
protected:
    KeyablePanel* openNote(const QString& text, bool trashed = false)
    {
        ObjectContext& context = PersistenceController::shared().viewContext();
        auto note = StickyNote::insert(context);
        note->setPlainText(text);
        if (trashed) {
            note->setDeletedAt(QDateTime::currentDateTimeUtc());
            context.save();
            return nullptr;
        }
        context.save();
        app().openSticky(*note);
        StickyWindowController* sticky = app().stickyControllers().controller(note->objectID().uriString());
        // Frameless: placed once the server has it where the program put it.
        KeyablePanel* panel = sticky ? sticky->panel() : nullptr;
        return panel && waitUntil([panel] { return panel->isVisible() && serverPosition(panel) == panel->pos(); }, waitMs) ? panel : nullptr;
    }

    // Waits until the dialog is on screen, then until the window manager has it above `note`.
    static bool opensAbove(QWidget* dialog, const QWidget* note)
    {
        return dialog && waitUntilPlaced(dialog) && waitUntil([&] { return isStackedAbove(dialog->winId(), note->winId()); }, waitMs);
    }
};

TEST_F(DialogsAboveStickiesX11Test, TheNewFolderSheetAndTheEmptyTrashQuestionOpenAboveANoteOverTheWorkspace)
{
    openNote(QStringLiteral("Old draft"), true);
    KeyablePanel* note = openNote(QStringLiteral("On top"));
    ASSERT_TRUE(note);
    app().openMainWindow();
    QWidget* window = app().mainAppWindowController()->window();
    WorkspaceView* workspace = app().mainAppWindowController()->workspaceView();
    ASSERT_TRUE(waitUntilPlaced(window));
    // The note moved over the middle of the workspace, where its sheets open.
    note->move(window->frameGeometry().center() - note->rect().center());
    ASSERT_TRUE(waitUntil([&] { return serverPosition(note) == note->pos(); }, waitMs));
    ASSERT_TRUE(isStackedAbove(note->winId(), window->winId()));

    PlainButton* newFolder = workspace->sidebar()->newFolderButton();
    ASSERT_FALSE(note->frameGeometry().contains(newFolder->mapToGlobal(newFolder->rect().center())));
    clickOn(newFolder);
    ASSERT_TRUE(waitUntil([&] { return workspace->newFolderSheet() && workspace->newFolderSheet()->isVisible(); }, waitMs));
    QPointer<NewFolderSheet> sheet = workspace->newFolderSheet();
    EXPECT_TRUE(opensAbove(sheet, note)) << "the New Folder sheet is beneath the note";
    ASSERT_TRUE(sheet->frameGeometry().intersects(note->frameGeometry()));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !sheet; }, waitMs));

    // Then the question of the Trash's Empty Trash, made by the workspace's shared confirmation.
    workspace->setSelection(MainSection::trash);
    PlainButton* emptyTrash = workspace->detailColumn()->emptyTrashButton();
    ASSERT_TRUE(waitUntil([&] { return emptyTrash->isVisible(); }, waitMs));
    ASSERT_FALSE(note->frameGeometry().contains(emptyTrash->mapToGlobal(emptyTrash->rect().center())));
    clickOn(emptyTrash);
    ASSERT_TRUE(waitUntil([&] { return workspace->detailColumn()->openConfirmation(); }, waitMs));
    QPointer<QMessageBox> question = workspace->detailColumn()->openConfirmation();
    EXPECT_TRUE(opensAbove(question, note)) << "the Empty Trash question is beneath the note";
    question->reject();

    // The workspace itself stays among the other windows, beneath the note.
    EXPECT_TRUE(waitUntil([&] { return isStackedAbove(note->winId(), window->winId()); }, waitMs));
}

} // namespace
} // namespace norvelle::test
