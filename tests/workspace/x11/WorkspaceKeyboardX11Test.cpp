// The workspace by keyboard alone: Tab, the arrows, Return, the menu keys and Ctrl+F pressed by
// xdotool on a real window, with the program's focus ring and its Return on a focused button.
#include "clipboard/ClipCardList.h"
#include "clipboard/ClipboardHistoryPane.h"
#include "platform/LoginItem.h"
#include "store/StickyNote.h"
#include "support/KeyboardLayout.h"
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/TestHome.h"
#include "ui/NorvelleStyle.h"
#include "ui/PlainButton.h"
#include "ui/SearchField.h"
#include "workspace/LaunchAtLoginBanner.h"
#include "workspace/NewFolderSheet.h"
#include "workspace/NoteGridView.h"
#include "workspace/SidebarRow.h"
#include "workspace/WorkspaceApp.h"
#include "workspace/WorkspaceBulkBar.h"
#include "workspace/WorkspaceDetailColumn.h"
#include "workspace/WorkspaceFoldersStore.h"
#include "workspace/WorkspaceNotesFixture.h"
#include "workspace/WorkspaceSidebar.h"
#include "workspace/WorkspaceToolbar.h"
#include "workspace/WorkspaceView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

using namespace norvelle;

namespace {

constexpr int waitMs = 20000;

// Records which note each open asks for.
class RecordingApp : public test::WorkspaceApp {
public:
    QStringList opened;
    void openSticky(StickyNote& note) override { opened << note.title(); }
};

class WorkspaceKeyboardX11Test : public test::WorkspaceNotesFixture {
protected:
    void SetUp() override
    {
        useNorvelleStyle();
    }

    // "note 0" … "note <count - 1>", the last changed listed first.
    void addNotes(int count, int deletedMinute = -1)
    {
        for (int i = 0; i < count; ++i) {
            add({.title = QStringLiteral("note %1").arg(i), .updatedMinute = i, .deletedMinute = deletedMinute});
        }
    }

    // The workspace in a window of its own, with the keyboard, asking the desktop about launch at
    // login as the program does.
    WorkspaceView& open()
    {
        context().save();
        m_view = std::make_unique<WorkspaceView>(
            context(), m_folders, [] { return LoginItem::status() == LoginItem::Status::enabled; },
            [] { return LoginItem::registerItem(); }, &m_app);
        // The least size the workspace window allows.
        m_view->setMinimumSize(680, 420);
        m_view->resize(1100, 680);
        m_view->show();
        EXPECT_TRUE(takeKeyboard(m_view.get()));
        return *m_view;
    }

    static bool takeKeyboard(QWidget* window)
    {
        return test::waitUntil([window] {
            if (!window->isActiveWindow()) {
                test::xdotool({"windowactivate", QString::number(window->winId())});
                test::waitUntil([] { return false; }, 100);
            }
            return window->isActiveWindow();
        },
            waitMs);
    }

    static bool press(const QString& keys, const std::function<bool()>& then)
    {
        return test::xdotool({"key", keys}) && test::waitUntil(then, waitMs);
    }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Tabs until the focus is in `target`; the last step, or an empty one when it never got there.
    test::TabStep tabInto(const QWidget* target)
    {
        for (int step = 0; step < 40; ++step) {
            const test::TabStep reached = test::pressTab(*m_view);
            if (!reached.control) {
                break;
            }
            if (reached.control == target || target->isAncestorOf(reached.control)) {
                return reached;
            }
        }
        return {};
    }

    // One round of Tab from `first`, `first` included; empty when Tab never reached it.
    QList<QWidget*> tabRound(QWidget* first)
    {
        if (!tabInto(first).control) {
            return {};
        }
        QList<QWidget*> stops {first};
        for (int step = 0; step < 60; ++step) {
            const test::TabStep reached = test::pressTab(*m_view);
            if (!reached.control || reached.control == first) {
                break;
            }
            stops << reached.control;
        }
        return stops;
    }

    // The stops of a round follow the screen: the sidebar from top to bottom, then the rest from
    // top to bottom and left to right, the notes last.
    void expectScreenOrder(const QList<QWidget*>& stops) const
    {
        const auto place = [&](QWidget* control) { return QRect(control->mapTo(m_view.get(), QPoint(0, 0)), control->size()); };
        WorkspaceSidebar* sidebar = m_view->sidebar();
        EXPECT_EQ(stops.last(), &notes()) << "the notes are not the last stop";
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect before = place(stops[i - 1]);
            const QRect after = place(stops[i]);
            const bool wasInSidebar = sidebar->isAncestorOf(stops[i - 1]);
            const bool isInSidebar = sidebar->isAncestorOf(stops[i]);
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            const bool onwards = wasInSidebar != isInSidebar
                ? wasInSidebar
                : (sameRow ? after.left() >= before.right() : after.top() >= before.bottom());
            EXPECT_TRUE(onwards) << stops[i]->metaObject()->className() << " " << stops[i]->objectName().toStdString()
                                 << " at " << after.x() << "," << after.y() << " comes after "
                                 << stops[i - 1]->metaObject()->className() << " at " << before.x() << "," << before.y();
        }
    }

    NoteGridView& notes() const { return *m_view->detailColumn()->notesView(); }
    bool inNotes() const { return focused() == &notes(); }
    QString currentTitle() const { return notes().currentNote() ? notes().currentNote()->displayTitle : QString(); }

    // Types `query` into the search field, on `layout` when given, and expects the one note
    // titled `found` alone to be listed.
    void expectTypedSearchFindsOnly(const QString& query, const QString& found, const QString& layout = {})
    {
        QLineEdit* search = m_view->detailColumn()->toolbar()->searchField()->lineEdit();
        ASSERT_TRUE(press("ctrl+f", [&] { return focused() == search; }));
        {
            std::optional<test::KeyboardLayout> keyboard;
            if (!layout.isEmpty()) {
                keyboard.emplace(layout);
                ASSERT_TRUE(keyboard->isSet());
            }
            ASSERT_TRUE(test::xdotool({"type", "--delay", "40", query}));
            ASSERT_TRUE(test::waitUntil([&] { return search->text() == query; }, waitMs)) << "typed: " << search->text().toStdString();
        }
        EXPECT_TRUE(test::waitUntil([&] { return notes().count() == 1; }, waitMs)) << notes().count() << " notes shown";
        ASSERT_TRUE(press("Down", [&] { return inNotes(); }));
        EXPECT_EQ(currentTitle(), found);
    }

    RecordingApp m_app;
    WorkspaceFoldersStore m_folders;
    std::unique_ptr<WorkspaceView> m_view;
};

} // namespace

TEST_F(WorkspaceKeyboardX11Test, TheNotesAreOneRingedStopWalkedByTheArrowsAsLaidOutAndOpenedByReturn)
{
    addNotes(9);
    WorkspaceView& workspace = open();
    const int columns = notes().columnCount();
    ASSERT_GE(columns, 3);

    const test::TabStep reached = tabInto(&notes());
    ASSERT_TRUE(reached.control) << "Tab never reached the notes";
    EXPECT_TRUE(reached.marked) << "the current note is not ringed";
    EXPECT_EQ(currentTitle(), "note 8");

    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));
    ASSERT_TRUE(press("Down", [&] { return notes().currentRow() == 1 + columns; }));
    ASSERT_TRUE(press("Left", [&] { return notes().currentRow() == columns; }));
    ASSERT_TRUE(press("Up", [&] { return notes().currentRow() == 0; }));
    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));
    ASSERT_TRUE(press("Return", [&] { return !m_app.opened.isEmpty(); }));
    EXPECT_EQ(m_app.opened, QStringList {"note 7"});

    // One stop for all the notes: the next Tab goes on past them.
    const test::TabStep next = test::pressTab(*m_view);
    ASSERT_TRUE(next.control);
    EXPECT_NE(next.control, &notes()) << "Tab stayed among the notes";

    // As a list the rows go down one by one; left and right have nowhere to go.
    workspace.setViewModeGrid(false);
    ASSERT_TRUE(press("shift+Tab", [&] { return inNotes(); }));
    ASSERT_TRUE(press("Right", [] { return true; }));
    ASSERT_TRUE(press("Down", [&] { return notes().currentRow() == 2; }));
    ASSERT_TRUE(press("Return", [&] { return m_app.opened.size() == 2; }));
    EXPECT_EQ(m_app.opened.last(), "note 6");
}

TEST_F(WorkspaceKeyboardX11Test, TheMenuKeysOpenTheCurrentNotesMenuAtIt)
{
    addNotes(60);
    open();
    ASSERT_TRUE(tabInto(&notes()).control);
    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));
    const auto menuAtCurrentNote = [&] {
        const QRect shown = notes().itemRect(notes().currentRow());
        const QRect cell(notes().viewport()->mapToGlobal(shown.topLeft()), shown.size());
        return cell.contains(QApplication::activePopupWidget()->geometry().topLeft());
    };
    for (const char* keys : {"Menu", "shift+F10"}) {
        ASSERT_TRUE(press(keys, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); })) << keys;
        EXPECT_TRUE(menuAtCurrentNote()) << keys;
        ASSERT_TRUE(press("Escape", [] { return !QApplication::activePopupWidget(); })) << keys;
        EXPECT_TRUE(inNotes()) << keys;
    }

    // Page Down takes the current note a page on, in sight; its menu opens at it.
    ASSERT_TRUE(press("Next", [&] { return notes().currentRow() > notes().columnCount(); }));
    const int paged = notes().currentRow();
    EXPECT_TRUE(notes().viewport()->rect().contains(notes().itemRect(paged)));
    ASSERT_TRUE(press("shift+F10", [] { return QApplication::activePopupWidget(); }));
    EXPECT_TRUE(menuAtCurrentNote());
    // The menu opens on its "Open sticky", the current note's.
    ASSERT_TRUE(press("Return", [&] { return !m_app.opened.isEmpty(); }));
    EXPECT_EQ(m_app.opened, QStringList {QStringLiteral("note %1").arg(59 - paged)});
}

TEST_F(WorkspaceKeyboardX11Test, HomeAndEndTakeTheCurrentNoteToTheFirstAndLastNoteInSight)
{
    addNotes(60);
    open();
    ASSERT_TRUE(tabInto(&notes()).control);
    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));
    const auto inSight = [&](int index) { return notes().viewport()->rect().contains(notes().itemRect(index)); };
    ASSERT_TRUE(press("End", [&] { return notes().currentRow() == 59; })) << notes().currentRow();
    EXPECT_TRUE(inSight(59));
    EXPECT_TRUE(inNotes());
    ASSERT_TRUE(press("Home", [&] { return notes().currentRow() == 0; })) << notes().currentRow();
    EXPECT_TRUE(inSight(0));
    ASSERT_TRUE(press("Return", [&] { return !m_app.opened.isEmpty(); }));
    EXPECT_EQ(m_app.opened, QStringList {"note 59"});
}

TEST_F(WorkspaceKeyboardX11Test, CtrlFFindsTheSearchFieldAndDownLeadsToTheFirstNoteShown)
{
    addNotes(5);
    add({.title = QStringLiteral("shopping list"), .updatedMinute = 1});
    WorkspaceView& workspace = open();
    QLineEdit* search = workspace.detailColumn()->toolbar()->searchField()->lineEdit();
    ASSERT_TRUE(tabInto(&notes()).control);
    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));

    ASSERT_TRUE(press("ctrl+f", [&] { return focused() == search; }));
    ASSERT_TRUE(test::xdotool({"type", "shop"}));
    ASSERT_TRUE(test::waitUntil([&] { return notes().count() == 1; }, waitMs));
    ASSERT_TRUE(press("Down", [&] { return inNotes(); }));
    EXPECT_EQ(currentTitle(), "shopping list");
    ASSERT_TRUE(press("Return", [&] { return !m_app.opened.isEmpty(); }));
    EXPECT_EQ(m_app.opened, QStringList {"shopping list"});

    ASSERT_TRUE(press("ctrl+f", [&] { return focused() == search; }));

    // Over the clipboard history it is the history's own field.
    workspace.setShowClipboardHistory(true);
    ASSERT_TRUE(press("ctrl+f", [&] { return focused() == workspace.clipboardPane()->searchField(); }));
}

// Thai puts an invisible zero-width space between words; nobody types it.
TEST_F(WorkspaceKeyboardX11Test, ThaiTypedWithoutTheInvisibleWordBreakFindsTheNote)
{
    addNotes(3);
    add({.title = QStringLiteral("languages"), .plainText = QStringLiteral("ภาษา\u200Bไทย"), .updatedMinute = 1});
    open();
    expectTypedSearchFindsOnly(QStringLiteral("ภาษาไทย"), "languages", "th");
}

// Text from the web carries invisible soft hyphens inside words; nobody types them.
TEST_F(WorkspaceKeyboardX11Test, AWordTypedWithoutItsSoftHyphenFindsTheNote)
{
    addNotes(3);
    add({.title = QStringLiteral("pasted"), .plainText = QStringLiteral("hyphen\u00ADation rules"), .updatedMinute = 1});
    open();
    expectTypedSearchFindsOnly(QStringLiteral("hyphenation"), "pasted");
}

TEST_F(WorkspaceKeyboardX11Test, ReturnOnSelectLeavesTheFocusOnTheBulkBarAndSpaceSelectsTheCurrentNote)
{
    addNotes(3);
    WorkspaceView& workspace = open();
    ASSERT_TRUE(workspace.banner() && workspace.banner()->isVisible());
    WorkspaceToolbar* toolbar = workspace.detailColumn()->toolbar();
    QPushButton* select = toolbar->selectButton();
    WorkspaceBulkBar* bulkBar = workspace.detailColumn()->bulkBar();
    // Wide, then so narrow that the bars' buttons take a second row.
    for (const int width : {1100, 700}) {
        m_view->resize(width, 680);
        ASSERT_TRUE(test::waitUntil([&] { return (toolbar->trailingControls()->parentWidget() == toolbar) == (width > 1000); }, waitMs));
        if (focused() != select) {
            ASSERT_TRUE(tabInto(select).control) << width;
        }
        ASSERT_TRUE(press("Return", [&] { return workspace.isSelectingNotes(); })) << width;
        ASSERT_TRUE(test::waitUntil([&] { return focused() == bulkBar->cancelButton(); }, waitMs))
            << width << ": the focus went to " << (focused() ? focused()->metaObject()->className() : "nothing");
        // A second Return is the bulk bar's, never the banner's "Enable".
        ASSERT_TRUE(press("Return", [&] { return !workspace.isSelectingNotes(); })) << width;
        EXPECT_FALSE(QFile::exists(LoginItem::filePath())) << width;
        EXPECT_TRUE(workspace.banner()->isVisible()) << width;
        ASSERT_TRUE(test::waitUntil([&] { return focused() == select; }, waitMs)) << width;
    }

    ASSERT_TRUE(press("Return", [&] { return workspace.isSelectingNotes(); }));
    ASSERT_TRUE(tabInto(&notes()).control);
    ASSERT_TRUE(press("Right", [&] { return notes().currentRow() == 1; }));
    ASSERT_TRUE(press("space", [&] { return workspace.bulkSelectedIDs().size() == 1; }));
    EXPECT_EQ(workspace.selectedNotes().front()->displayTitle, "note 1");
    ASSERT_TRUE(press("space", [&] { return workspace.bulkSelectedIDs().isEmpty(); }));
    EXPECT_FALSE(QFile::exists(LoginItem::filePath()));
}

TEST_F(WorkspaceKeyboardX11Test, EmptyingTheTrashLeavesTheFocusInTheHeaderNotOnAFolder)
{
    addNotes(2, 5);
    WorkspaceView& workspace = open();
    workspace.setSelection(MainSection::trash);
    ASSERT_TRUE(tabInto(workspace.detailColumn()->emptyTrashButton()).control);
    ASSERT_TRUE(press("Return", [&] { return workspace.detailColumn()->openConfirmation(); }));
    QMessageBox* confirmation = workspace.detailColumn()->openConfirmation();
    ASSERT_TRUE(takeKeyboard(confirmation));
    const QAbstractButton* deleteAll = nullptr;
    for (QAbstractButton* button : confirmation->buttons()) {
        if (confirmation->buttonRole(button) == QMessageBox::DestructiveRole) {
            deleteAll = button;
        }
    }
    for (int step = 0; step < 4 && confirmation->focusWidget() != deleteAll; ++step) {
        const QWidget* before = confirmation->focusWidget();
        ASSERT_TRUE(press("Tab", [&] { return confirmation->focusWidget() != before; }));
    }
    ASSERT_TRUE(press("Return", [&] { return workspace.trashCount() == 0; }));
    ASSERT_TRUE(takeKeyboard(m_view.get()));
    ASSERT_TRUE(test::waitUntil([&] { return focused(); }, waitMs));
    EXPECT_EQ(focused(), workspace.detailColumn()->toolbar()->searchField()->lineEdit())
        << "the focus went to " << focused()->metaObject()->className();
}

TEST_F(WorkspaceKeyboardX11Test, TheSidebarIsOneStopWalkedByTheArrowsAndTabFollowsTheScreen)
{
    add({.title = QStringLiteral("pinned"), .pinned = true});
    addNotes(2);
    WorkspaceView& workspace = open();
    WorkspaceSidebar* sidebar = workspace.sidebar();
    ASSERT_TRUE(tabInto(sidebar->newFolderButton()).control);
    ASSERT_TRUE(press("Return", [&] { return workspace.newFolderSheet() && workspace.newFolderSheet()->isVisible(); }));
    ASSERT_TRUE(takeKeyboard(workspace.newFolderSheet()));
    ASSERT_TRUE(test::xdotool({"type", "Projects"}));
    ASSERT_TRUE(press("Return", [&] { return sidebar->folderRow("projects") && !workspace.newFolderSheet(); }));
    ASSERT_TRUE(takeKeyboard(m_view.get()));
    // Back to every note, so that the pinned one and the list are stops too.
    workspace.setSelectedFolderSlug(QStringLiteral("all"));

    // One round of Tab from the first section.
    SidebarRow* first = sidebar->sectionRow(MainSection::all);
    const QList<QWidget*> stops = tabRound(first);
    ASSERT_FALSE(stops.isEmpty());
    // The sections and folders are one stop, on the section shown, before New Folder.
    const QList<QWidget*> rows(stops.begin(), std::find_if(stops.begin(), stops.end(), [](QWidget* stop) { return !qobject_cast<SidebarRow*>(stop); }));
    EXPECT_EQ(rows, QList<QWidget*>({first}));
    EXPECT_EQ(stops.value(1), sidebar->newFolderButton());

    // The grid/list switch is one stop, on the mode shown.
    EXPECT_TRUE(stops.contains(workspace.detailColumn()->toolbar()->gridButton()));
    EXPECT_FALSE(stops.contains(workspace.detailColumn()->toolbar()->listButton()));

    expectScreenOrder(stops);

    // The arrows walk the rows down to the new folder, which Return opens.
    const QList<QWidget*> walk {sidebar->sectionRow(MainSection::pinned), sidebar->sectionRow(MainSection::recent),
        sidebar->clipboardRow(), sidebar->sectionRow(MainSection::archive), sidebar->sectionRow(MainSection::trash),
        sidebar->folderRow("all"), sidebar->folderRow("inbox"), sidebar->folderRow("work"), sidebar->folderRow("personal"),
        sidebar->folderRow("ideas"), sidebar->folderRow("projects")};
    // Tab has come round to the first section again.
    ASSERT_EQ(focused(), first);
    for (QWidget* row : walk) {
        ASSERT_TRUE(press("Down", [row] { return focused() == row; })) << "Down stopped before " << walk.indexOf(row);
    }
    ASSERT_TRUE(press("Return", [&] { return workspace.selectedFolderSlug() == "projects"; }));
    ASSERT_TRUE(press("Up", [&] { return focused() == sidebar->folderRow("ideas"); }));
}

TEST_F(WorkspaceKeyboardX11Test, TabFollowsTheScreenAfterTheSwitchChoseListByTheKeys)
{
    add({.title = QStringLiteral("pinned"), .pinned = true});
    addNotes(2);
    WorkspaceView& workspace = open();
    WorkspaceToolbar* toolbar = workspace.detailColumn()->toolbar();
    ASSERT_TRUE(tabInto(toolbar->gridButton()).control);
    ASSERT_TRUE(press("Right", [&] { return focused() == toolbar->listButton(); }));
    EXPECT_TRUE(workspace.viewModeGrid()) << "the arrows only move the focus";
    ASSERT_TRUE(press("space", [&] { return !workspace.viewModeGrid(); }));

    // A round of Tab from the first section, through the switch on List.
    const QList<QWidget*> stops = tabRound(workspace.sidebar()->sectionRow(MainSection::all));
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_TRUE(stops.contains(toolbar->listButton()));
    EXPECT_FALSE(stops.contains(toolbar->gridButton()));
    expectScreenOrder(stops);

    // Back to Grid, and the round follows the screen again.
    ASSERT_TRUE(tabInto(toolbar->listButton()).control);
    ASSERT_TRUE(press("Left", [&] { return focused() == toolbar->gridButton(); }));
    ASSERT_TRUE(press("Return", [&] { return workspace.viewModeGrid(); }));
    const QList<QWidget*> gridStops = tabRound(workspace.sidebar()->sectionRow(MainSection::all));
    ASSERT_FALSE(gridStops.isEmpty());
    EXPECT_TRUE(gridStops.contains(toolbar->gridButton()));
    expectScreenOrder(gridStops);
}

TEST_F(WorkspaceKeyboardX11Test, TheClipCardsAreOneRingedStopWalkedByTheArrowsUsedByReturnAndDeletedByDelete)
{
    QList<ClipEntry> clips;
    for (const char* text : {"clip a", "clip b", "clip c"}) {
        ClipEntry clip;
        clip.id = QUuid::createUuid();
        clip.text = QString::fromUtf8(text);
        clip.sourceApp = QStringLiteral("Tests");
        clip.createdAt = QDateTime::currentDateTime();
        clips << clip;
    }
    m_app.monitor.setItems(clips);
    WorkspaceView& workspace = open();
    workspace.setShowClipboardHistory(true);
    ClipCardList* cards = workspace.clipboardPane()->cards();
    const auto inCards = [&] { return focused() && cards->isAncestorOf(focused()); };
    const auto currentText = [&] { return cards->currentRow() < 0 ? QString() : cards->entries().at(cards->currentRow()).text; };

    const test::TabStep reached = tabInto(cards);
    ASSERT_TRUE(reached.control) << "Tab never reached the clips";
    EXPECT_TRUE(reached.marked) << "the current clip is not ringed";
    EXPECT_EQ(currentText(), "clip a");
    ASSERT_TRUE(press("Down", [&] { return cards->currentRow() == 1; }));
    ASSERT_TRUE(press("Down", [&] { return cards->currentRow() == 2; }));
    ASSERT_TRUE(press("Down", [] { return true; }));
    ASSERT_TRUE(press("Up", [&] { return cards->currentRow() == 1; }));
    ASSERT_TRUE(press("Return", [&] { return m_app.pasteboard.string() == "clip b"; }));

    // The next clip takes the place of the one deleted, and the keyboard stays on the cards.
    ASSERT_TRUE(press("Delete", [&] { return m_app.monitor.items().size() == 2; }));
    EXPECT_EQ(currentText(), "clip c");
    EXPECT_TRUE(inCards());

    // The menu keys give the card's buttons at the card.
    const auto menuAtCurrentCard = [&] {
        const QRect card(cards->mapToGlobal(cards->itemRect(cards->currentRow()).topLeft()), cards->itemRect(cards->currentRow()).size());
        return card.contains(QApplication::activePopupWidget()->geometry().topLeft());
    };
    ASSERT_TRUE(press("shift+F10", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    EXPECT_TRUE(menuAtCurrentCard());
    ASSERT_TRUE(press("Escape", [] { return !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(inCards());
    ASSERT_TRUE(press("Menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }));
    EXPECT_TRUE(menuAtCurrentCard());
    // It opens on its first entry.
    ASSERT_TRUE(press("Return", [&] { return m_app.calls.contains("createNewSticky:clip c"); }));

    // One stop for all the clips: the next Tab goes on past them.
    ASSERT_TRUE(test::waitUntil([&] { return inCards(); }, waitMs));
    const test::TabStep next = test::pressTab(*m_view);
    ASSERT_TRUE(next.control);
    EXPECT_FALSE(cards->isAncestorOf(next.control)) << "Tab stayed among the clips";
}
