#include "app/AppDelegateFixture.h"

#include "clipboard/ClipCardList.h"
#include "clipboard/ClipboardHistoryPane.h"
#include "editor/RichTextEditor.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsWindowController.h"
#include "sticky/KeyablePanel.h"
#include "sticky/StickyWindowController.h"
#include "store/NoteTrashOperations.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "ui/PlainButton.h"
#include "workspace/MainAppWindowController.h"
#include "workspace/PinnedNotePreviewChip.h"
#include "workspace/SidebarRow.h"
#include "workspace/WorkspaceDetailColumn.h"
#include "workspace/WorkspaceProfileFooter.h"
#include "workspace/WorkspaceSidebar.h"
#include "workspace/WorkspaceToolbar.h"
#include "workspace/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QUuid>

using namespace norvelle;
using test::AppDelegateTest;

namespace {

class AppNotesTest : public AppDelegateTest {
protected:
    static ObjectContext& notes() { return PersistenceController::shared().viewContext(); }

    // The notes made since `before` was taken.
    static std::vector<std::shared_ptr<StickyNote>> newSince(const std::vector<std::shared_ptr<StickyNote>>& before)
    {
        std::vector<std::shared_ptr<StickyNote>> made;
        for (const auto& note : notes().fetch(StickyNote::fetchRequest())) {
            if (std::find(before.begin(), before.end(), note) == before.end()) {
                made.push_back(note);
            }
        }
        return made;
    }

    StickyWindowController* windowOf(const std::shared_ptr<StickyNote>& note)
    {
        return app().stickyControllers().controller(note->objectID().uriString());
    }
};

} // namespace

TEST_F(AppNotesTest, TheNewNoteHotKeyAndTheStickyTrayItemOpenABlankNote)
{
    app();
    const auto before = notes().fetch(StickyNote::fetchRequest());
    for (const auto& [identifier, action] : hotKeyManager.idToAction()) {
        if (action == NorvelleShortcutAction::newNote) {
            hotKeys.deliver(identifier);
        }
    }
    ASSERT_TRUE(test::waitUntil([&] { return newSince(before).size() == 1; }));
    app().stickyStatusItem()->click();
    const auto made = newSince(before);
    ASSERT_EQ(made.size(), 2);
    for (const auto& note : made) {
        EXPECT_EQ(note->title(), "Untitled");
        EXPECT_EQ(note->plainText(), "");
        EXPECT_TRUE(note->isWindowOpen());
        ASSERT_TRUE(windowOf(note));
        EXPECT_TRUE(windowOf(note)->panel()->isVisible());
    }
    EXPECT_FALSE(notes().hasChanges());
}

TEST_F(AppNotesTest, NotesMadeThroughTheDelegateReferenceCarryTheirText)
{
    app();
    const auto before = notes().fetch(StickyNote::fetchRequest());
    AppDelegating& delegate = app();
    delegate.createNewSticky("https://example.org\nfrom the clipboard");
    const auto made = newSince(before);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0]->title(), "https://example.org");
    EXPECT_EQ(windowOf(made[0])->editor()->text(), "https://example.org\nfrom the clipboard");
    EXPECT_TRUE(app().hasStickyWindow(made[0]->objectID().uriString()));
}

TEST_F(AppNotesTest, OpeningAnOpenNoteBringsItsWindowForwardAndBuildsNoOther)
{
    app().createNewSticky("once");
    const auto note = notes().fetch(StickyNote::fetchRequestNewestFirst()).front();
    StickyWindowController* controller = windowOf(note);
    const qsizetype count = app().stickyControllers().count();
    controller->panel()->hide();

    app().openSticky(*note);
    EXPECT_EQ(app().stickyControllers().count(), count);
    EXPECT_EQ(windowOf(note), controller);
    EXPECT_TRUE(controller->panel()->isVisible());
}

// Ctrl+D in a note: the copy opens in a window of its own, where Ctrl+, works too.
TEST_F(AppNotesTest, DuplicatingANoteOpensTheCopyInItsOwnWindow)
{
    app().createNewSticky("Recipe\nflour");
    const auto before = notes().fetch(StickyNote::fetchRequest());
    KeyablePanel* panel = windowOf(notes().fetch(StickyNote::fetchRequestNewestFirst()).front())->panel();
    QApplication::setActiveWindow(panel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);

    const auto made = newSince(before);
    ASSERT_EQ(made.size(), 1);
    ASSERT_TRUE(windowOf(made[0]));
    EXPECT_TRUE(windowOf(made[0])->panel()->isVisible());
    EXPECT_EQ(windowOf(made[0])->editor()->text(), "Recipe\nflour");
    EXPECT_TRUE(windowOf(made[0])->panel()->actions().contains(app().settingsAction()));
}

// The workspace window works through the program it runs in: its clipboard history is the
// program's, and its notes, new notes and Settings open the program's windows.
TEST_F(AppNotesTest, TheWorkspaceShowsTheProgramsClipsAndOpensItsWindows)
{
    ClipEntry clip;
    clip.id = QUuid::createUuid();
    clip.text = QStringLiteral("Agenda\nfrom the clipboard");
    clip.sourceApp = QStringLiteral("Editor");
    clip.createdAt = QDateTime::currentDateTime();
    app().clipboardMonitor().setItems({clip});
    app().openMainWindow();
    WorkspaceView& workspace = *app().mainAppWindowController()->workspaceView();
    EXPECT_EQ(workspace.sidebar()->clipboardHistoryCount(), 1);

    QTest::mouseClick(workspace.sidebar()->clipboardRow(), Qt::LeftButton);
    ClipboardHistoryPane* pane = workspace.clipboardPane();
    ASSERT_TRUE(pane);
    EXPECT_EQ(workspace.currentDetail(), pane);
    ASSERT_EQ(pane->filteredItems().size(), 1);
    EXPECT_EQ(pane->filteredItems().at(0).text, clip.text);

    // "New note from clip" on the card.
    const auto before = notes().fetch(StickyNote::fetchRequest());
    ClipCardList* cards = pane->cards();
    QTest::mouseMove(cards, cards->itemRect(0).topLeft() + QPoint(31, 21));
    QTest::mouseMove(cards, cards->itemRect(0).topLeft() + QPoint(30, 20));
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->buttonRect(0, ClipCardList::Action::newSticky).center());
    auto made = newSince(before);
    ASSERT_EQ(made.size(), 1);
    const std::shared_ptr<StickyNote> fromClip = made[0];
    ASSERT_TRUE(windowOf(fromClip));
    EXPECT_TRUE(windowOf(fromClip)->panel()->isVisible());
    EXPECT_EQ(windowOf(fromClip)->editor()->text(), clip.text);

    // A pinned note's chip opens its window again once it was closed.
    fromClip->setIsPinned(true);
    notes().save();
    windowOf(fromClip)->close();
    nextTurn();
    ASSERT_FALSE(windowOf(fromClip));
    workspace.setShowClipboardHistory(false);
    const auto chips = workspace.detailColumn()->pinnedStrip()->findChildren<PinnedNotePreviewChip*>();
    ASSERT_EQ(chips.size(), 1);
    QTest::mouseClick(chips.front(), Qt::LeftButton);
    ASSERT_TRUE(windowOf(fromClip));
    EXPECT_TRUE(windowOf(fromClip)->panel()->isVisible());

    // The toolbar's New Note makes a blank one.
    const auto beforeBlank = notes().fetch(StickyNote::fetchRequest());
    workspace.detailColumn()->toolbar()->newNoteMenu()->actions().constFirst()->trigger();
    made = newSince(beforeBlank);
    ASSERT_EQ(made.size(), 1);
    ASSERT_TRUE(windowOf(made[0]));
    EXPECT_TRUE(windowOf(made[0])->panel()->isVisible());

    auto* footer = workspace.sidebar()->findChild<WorkspaceProfileFooter*>();
    ASSERT_TRUE(footer);
    QTest::mouseClick(footer->settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(app().settingsWindowController());
    EXPECT_TRUE(app().settingsWindowController()->window()->isVisible());
}

TEST_F(AppNotesTest, TrashAndDeletionCloseWindowsThroughTheDelegate)
{
    app().createNewSticky("to trash");
    const auto trashed = notes().fetch(StickyNote::fetchRequestNewestFirst()).front();
    app().createNewSticky("to delete");
    const auto deleted = notes().fetch(StickyNote::fetchRequestNewestFirst()).front();
    ASSERT_NE(trashed, deleted);
    const QString trashedKey = trashed->objectID().uriString();
    const QString deletedKey = deleted->objectID().uriString();

    NoteTrashOperations::moveNoteToTrash(*trashed);
    EXPECT_FALSE(app().hasStickyWindow(trashedKey));
    EXPECT_FALSE(trashed->isWindowOpen());

    NoteTrashOperations::deleteNotePermanently(*deleted);
    EXPECT_FALSE(app().hasStickyWindow(deletedKey));
    EXPECT_EQ(notes().existingObject(deletedKey), nullptr);

    // Opening the trashed note again restores it and gives it a new window.
    app().openSticky(*trashed);
    EXPECT_FALSE(trashed->deletedAt().isValid());
    EXPECT_TRUE(app().hasStickyWindow(trashedKey));
}

TEST_F(AppNotesTest, QuittingKeepsOpenNotesSavedAndTheNextLaunchOpensNoSticky)
{
    app().createNewSticky(QStringLiteral("kept open"));
    const auto before = notes().fetch(StickyNote::fetchRequest());
    const auto note = before.back();
    ASSERT_TRUE(windowOf(note));

    app().applicationWillTerminate();
    EXPECT_EQ(app().stickyControllers().count(), 0);
    EXPECT_FALSE(note->hasChanges());

    launch();
    EXPECT_EQ(app().stickyControllers().count(), 0);
    EXPECT_FALSE(windowOf(note));
}
