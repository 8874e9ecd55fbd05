// The Shortcuts pane, driven through its switches, pickers and alert.
#include "settings/ShortcutsPane.h"
#include "UserInput.h"
#include "clipboard/ClipboardMonitor.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "settings/SettingsSection.h"
#include "settings/ShortcutCommandRow.h"
#include "settings/ShortcutRow.h"
#include "settings/ToggleSwitch.h"
#include "support/FakeAppDelegating.h"
#include "support/FakeGlobalHotKeys.h"
#include "support/FakePasteboard.h"
#include "support/PortalMock.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"
#include "ui/TextLabel.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace norvelle {
namespace {

using Action = NorvelleShortcutAction;
using test::click;

class ShortcutsPaneTest : public testing::Test {
protected:
    ShortcutsPaneTest()
    {
        NotificationCenter::defaultCenter().addObserver(shortcutsChangedNotification(), nullptr,
            [this](const Notification&) { ++saves; });
    }

    ShortcutsPane& pane()
    {
        if (!m_pane) {
            m_pane = std::make_unique<ShortcutsPane>();
            m_pane->resize(480, 900);
            m_pane->show();
        }
        return *m_pane;
    }
    ShortcutRow& row(Action action) { return *pane().row(action); }
    QString active(Action action) { return row(action).activeLabel()->text(); }

    // Picks an entry the way the keyboard does on a closed picker: typing its first letter.
    static void type(QComboBox* picker, Qt::Key key)
    {
        ASSERT_TRUE(picker->isVisible());
        QTest::keyClick(picker, key);
    }
    static void chooseModifiers(ShortcutRow& row, int index)
    {
        row.modifiersPicker()->setFocus();
        while (row.modifiersPicker()->currentIndex() < index) {
            QTest::keyClick(row.modifiersPicker(), Qt::Key_Down);
        }
    }

    // Presses the alert's only button.
    void dismissAlert()
    {
        QMessageBox* alert = pane().alert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->isVisible());
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons().first()->text(), "OK");
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        EXPECT_FALSE(pane().alertMessage().has_value());
    }

    int saves = 0;

private:
    std::unique_ptr<ShortcutsPane> m_pane;
};

TEST_F(ShortcutsPaneTest, TheDefaultProfileShowsEveryDefaultOnAndNoPickers)
{
    EXPECT_EQ(active(Action::openWorkspace), "Active: Shift+Super+K");
    EXPECT_EQ(active(Action::newNote), "Active: Shift+Super+N");
    EXPECT_EQ(active(Action::clipboardHistory), "Active: Shift+Super+V");
    for (const Action action : allShortcutActions()) {
        EXPECT_TRUE(row(action).defaultSwitch()->isChecked());
        EXPECT_FALSE(row(action).modifiersPicker()->isVisible());
        EXPECT_FALSE(row(action).letterPicker()->isVisible());
    }
    EXPECT_EQ(row(Action::openWorkspace).defaultSwitch()->accessibleName(), "Use Norvelle default (Shift+Super+K)");
    QStringList presets;
    for (int i = 0; i < row(Action::newNote).modifiersPicker()->count(); ++i) {
        presets << row(Action::newNote).modifiersPicker()->itemText(i);
    }
    EXPECT_EQ(presets, QStringList({"Shift+Super — recommended", "Alt+Super", "Ctrl+Alt+Super"}));
    EXPECT_EQ(row(Action::newNote).letterPicker()->count(), 26);
    EXPECT_EQ(saves, 0);
    // The icons live in the desktop's tray: there is no menu bar to point at.
    EXPECT_EQ(pane().sections().first()->header(), "Tray");
    for (const TextLabel* text : pane().findChildren<TextLabel*>()) {
        EXPECT_FALSE(text->text().contains("menu bar", Qt::CaseInsensitive)) << text->text().toStdString();
    }
}

TEST_F(ShortcutsPaneTest, TurningTheDefaultOffShowsThePickersAndSavesWithoutAnAlert)
{
    click(row(Action::newNote).defaultSwitch());
    EXPECT_TRUE(row(Action::newNote).modifiersPicker()->isVisible());
    EXPECT_EQ(row(Action::newNote).modifiersPicker()->currentText(), "Shift+Super — recommended");
    EXPECT_EQ(row(Action::newNote).letterPicker()->currentText(), "N");
    EXPECT_FALSE(loadShortcutsProfile().newNote.usesDefault);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(pane().alertMessage().has_value());
    EXPECT_EQ(active(Action::newNote), "Active: Shift+Super+N");
    // Each picker is wide enough for its longest choice, and the two line up.
    for (QComboBox* picker : {row(Action::newNote).modifiersPicker(), row(Action::newNote).letterPicker()}) {
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << picker->currentText().toStdString();
    }
    EXPECT_EQ(row(Action::newNote).modifiersPicker()->geometry().left(),
        row(Action::newNote).letterPicker()->geometry().left());
}

// Trying the old combination while a picker has the keyboard must not pick its letter.
TEST_F(ShortcutsPaneTest, AChordTypedIntoAPickerChoosesNothing)
{
    click(row(Action::clipboardHistory).defaultSwitch());
    ShortcutRow& history = row(Action::clipboardHistory);
    history.letterPicker()->setFocus();
    type(history.letterPicker(), Qt::Key_C);
    ASSERT_EQ(loadShortcutsProfile().clipboardHistory.keyLetter, "c");
    const int savesBefore = saves;

    for (const Qt::KeyboardModifiers chord : {Qt::MetaModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier}) {
        QTest::keyClick(history.letterPicker(), Qt::Key_V, chord);
        QTest::keyClick(history.modifiersPicker(), Qt::Key_Down, chord);
    }
    EXPECT_EQ(history.letterPicker()->currentText(), "C");
    EXPECT_EQ(history.modifiersPicker()->currentIndex(), 0);
    EXPECT_EQ(loadShortcutsProfile().clipboardHistory.keyLetter, "c");
    EXPECT_EQ(saves, savesBefore);
    EXPECT_EQ(active(Action::clipboardHistory), "Active: Shift+Super+C");
}

TEST_F(ShortcutsPaneTest, AClashIsRefusedWithAnAlertAndThePickerShowsTheOldLetter)
{
    click(row(Action::newNote).defaultSwitch());
    const NorvelleShortcutsProfile before = loadShortcutsProfile();
    type(row(Action::newNote).letterPicker(), Qt::Key_K);
    EXPECT_EQ(pane().alertMessage(), "“Open workspace” and “New note” use the same shortcut.");
    EXPECT_EQ(pane().alert()->windowTitle(), "Norvelle");
    EXPECT_EQ(pane().alert()->informativeText(), *pane().alertMessage());
    EXPECT_EQ(row(Action::newNote).letterPicker()->currentText(), "N");
    EXPECT_EQ(loadShortcutsProfile(), before);
    EXPECT_EQ(pane().workingProfile(), before);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(active(Action::newNote), "Active: Shift+Super+N");
    dismissAlert();
}

TEST_F(ShortcutsPaneTest, AnotherModifierRowAndLetterAreAcceptedAndShownAsActive)
{
    click(row(Action::newNote).defaultSwitch());
    chooseModifiers(row(Action::newNote), 1);
    type(row(Action::newNote).letterPicker(), Qt::Key_K);
    EXPECT_FALSE(pane().alertMessage().has_value());
    EXPECT_EQ(active(Action::newNote), "Active: Alt+Super+K");
    const ActionShortcut stored = loadShortcutsProfile().newNote;
    EXPECT_EQ(stored, (ActionShortcut {false, ShortcutModifierPreset::commandOption, "k"}));
    EXPECT_EQ(saves, 3);
}

TEST_F(ShortcutsPaneTest, SwitchingBackToADefaultHeldByAnotherActionIsRefused)
{
    click(row(Action::clipboardHistory).defaultSwitch());
    chooseModifiers(row(Action::clipboardHistory), 1);
    click(row(Action::newNote).defaultSwitch());
    type(row(Action::newNote).letterPicker(), Qt::Key_V);
    ASSERT_FALSE(pane().alertMessage().has_value());
    EXPECT_EQ(active(Action::newNote), "Active: Shift+Super+V");
    EXPECT_EQ(active(Action::clipboardHistory), "Active: Alt+Super+V");

    click(row(Action::clipboardHistory).defaultSwitch());
    EXPECT_EQ(pane().alertMessage(), "“New note” and “Clipboard history” use the same shortcut.");
    EXPECT_FALSE(row(Action::clipboardHistory).defaultSwitch()->isChecked());
    EXPECT_TRUE(row(Action::clipboardHistory).modifiersPicker()->isVisible());
    EXPECT_FALSE(loadShortcutsProfile().clipboardHistory.usesDefault);
    dismissAlert();
}

TEST_F(ShortcutsPaneTest, RestoreDefaultsSavesTheDefaultProfileWithoutAsking)
{
    click(row(Action::newNote).defaultSwitch());
    chooseModifiers(row(Action::newNote), 2);
    click(row(Action::openWorkspace).defaultSwitch());
    const int savesBefore = saves;
    QTest::mouseClick(pane().restoreDefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(loadShortcutsProfile(), NorvelleShortcutsProfile::defaults());
    EXPECT_EQ(pane().workingProfile(), NorvelleShortcutsProfile::defaults());
    for (const Action action : allShortcutActions()) {
        EXPECT_TRUE(row(action).defaultSwitch()->isChecked());
        EXPECT_FALSE(row(action).modifiersPicker()->isVisible());
    }
    EXPECT_EQ(active(Action::newNote), "Active: Shift+Super+N");
    EXPECT_FALSE(pane().alertMessage().has_value());
}

TEST_F(ShortcutsPaneTest, AStoredLetterThatIsNoLetterShowsNoneChosenAndTheDefaultInForce)
{
    NorvelleShortcutsProfile stored = NorvelleShortcutsProfile::defaults();
    stored.newNote = {false, ShortcutModifierPreset::controlOptionCommand, "7x"};
    stored.clipboardHistory = {false, ShortcutModifierPreset::commandOption, ""};
    saveShortcutsProfile(stored);
    EXPECT_EQ(row(Action::newNote).letterPicker()->currentIndex(), -1);
    EXPECT_EQ(active(Action::newNote), "Active: Ctrl+Alt+Super+N");
    // An empty letter shows the default one.
    EXPECT_EQ(row(Action::clipboardHistory).letterPicker()->currentText(), "V");
    // Only the first character of a longer letter counts.
    stored.newNote.keyLetter = "Qz";
    saveShortcutsProfile(stored);
    EXPECT_EQ(active(Action::newNote), "Active: Ctrl+Alt+Super+Q");
}

// Who holds the shortcuts: the pane says it only where the desktop decides (Wayland).
class ShortcutsPaneRouteTest : public testing::Test {
protected:
    // The program around the pane, with its clipboard history over a pasteboard of its own.
    class App : public test::FakeAppDelegating {
    public:
        ClipboardMonitor& clipboardMonitor() override { return monitor; }

        test::FakePasteboard pasteboard;
        ClipboardMonitor monitor {pasteboard, [] { return QString("Editor"); }};
    };

    // Puts `folder` alone on the PATH while it lives.
    class PathOf {
    public:
        explicit PathOf(const QString& folder)
            : m_saved(qgetenv("PATH"))
        {
            qputenv("PATH", folder.toLocal8Bit());
        }
        ~PathOf() { qputenv("PATH", m_saved); }

    private:
        QByteArray m_saved;
    };

    std::unique_ptr<ShortcutsPane> showPane(GlobalHotKeys& hotKeys, AppDelegating* app = nullptr)
    {
        auto pane = std::make_unique<ShortcutsPane>(hotKeys, app);
        pane->resize(480, 1200);
        pane->show();
        return pane;
    }
    static bool commandsShown(const ShortcutsPane& pane)
    {
        for (Action action : allShortcutActions()) {
            if (!pane.commandRow(action)->isVisible()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ShortcutsPaneRouteTest, AnX11SessionShowsThePaneAsBefore)
{
    test::FakeGlobalHotKeys hotKeys;
    const auto pane = showPane(hotKeys);
    EXPECT_FALSE(pane->desktopSection()->isVisible());
    EXPECT_EQ(pane->sections().first()->findChildren<TextLabel*>().last()->text(),
        "Use the tray icons for clipboard history and creating a new note. The global shortcuts below work from any "
        "app — no extra permissions needed.");
}

// The program runs as the PATH finds it: the commands name it by its name, as installed.
TEST_F(ShortcutsPaneRouteTest, WithoutAPortalItOffersTheThreeCommandsToCopyAndKeepsNoneInTheHistory)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(program).fileName();
    QTemporaryDir bin;
    ASSERT_TRUE(QFile::link(program, bin.filePath(name)));
    test::PortalMock portal;
    ASSERT_TRUE(portal.isRunning()) << "dbus-daemon and python3-dbusmock are needed";
    const PathOf path(bin.path());
    App app;
    WaylandGlobalHotKeys hotKeys(portal.bus());
    const auto pane = showPane(hotKeys, &app);
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys.isSettled(); }, 30000));

    ASSERT_TRUE(pane->desktopSection()->isVisible());
    EXPECT_TRUE(pane->desktopText()->text().contains("only while a Norvelle window is active"));
    ASSERT_TRUE(commandsShown(*pane));
    EXPECT_EQ(pane->commandRow(Action::clipboardHistory)->commandLabel()->text(), name + " --toggle-clip-strip");
    EXPECT_EQ(pane->commandRow(Action::newNote)->commandLabel()->text(), name + " --new-note");
    EXPECT_EQ(pane->commandRow(Action::openWorkspace)->commandLabel()->text(), name + " --open-workspace");
    EXPECT_TRUE(pane->commandRow(Action::newNote)->commandLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    click(pane->commandRow(Action::newNote)->copyButton());
    EXPECT_EQ(app.pasteboard.string(), name + " --new-note");
    app.monitor.poll();
    EXPECT_TRUE(app.monitor.items().isEmpty()) << "our own copy went into the history";
}

// Run from its build folder while another copy is installed: the commands must reach this one.
TEST_F(ShortcutsPaneRouteTest, WhenThePathFindsAnotherCopyTheCommandsNameThisOneByItsPath)
{
    const QString program = QCoreApplication::applicationFilePath();
    QTemporaryDir bin;
    QFile installed(bin.filePath(QFileInfo(program).fileName()));
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write("#!/bin/sh\n");
    installed.close();
    installed.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const PathOf path(bin.path());
    App app;
    test::FakeGlobalHotKeys hotKeys;
    hotKeys.setRoute(HotKeyRoute::focusedKeyGrabs);
    const auto pane = showPane(hotKeys, &app);

    ASSERT_TRUE(commandsShown(*pane));
    EXPECT_EQ(pane->commandRow(Action::newNote)->commandLabel()->text(), program + " --new-note");
    click(pane->commandRow(Action::newNote)->copyButton());
    EXPECT_EQ(app.pasteboard.string(), program + " --new-note");
}

TEST_F(ShortcutsPaneRouteTest, WhenTheDesktopTakesThemThePaneSaysWhereToChangeThem)
{
    test::FakeGlobalHotKeys hotKeys;
    hotKeys.setRoute(HotKeyRoute::focusedKeyGrabs);
    const auto pane = showPane(hotKeys);
    ASSERT_TRUE(commandsShown(*pane));

    hotKeys.setRoute(HotKeyRoute::desktopShortcuts);
    NotificationCenter::defaultCenter().post(hotKeyRouteChangedNotification());
    ASSERT_TRUE(pane->desktopSection()->isVisible());
    EXPECT_TRUE(pane->desktopText()->text().contains("keyboard shortcuts in your desktop’s settings"));
    EXPECT_TRUE(pane->desktopText()->text().contains("“Norvelle”"));
    for (Action action : allShortcutActions()) {
        EXPECT_FALSE(pane->commandRow(action)->isVisible());
    }
    EXPECT_TRUE(pane->row(Action::newNote)->isVisible());
}

// The desktop may keep other keys than the ones asked for; the pane shows its keys, and says
// where to change them rather than claim the ones chosen here.
TEST_F(ShortcutsPaneRouteTest, WhereTheDesktopHoldsTheKeysThePaneShowsWhatItReportsAndClaimsNoOther)
{
    const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/Norvelle");
    test::PortalMock portal;
    ASSERT_TRUE(portal.isRunning()) << "dbus-daemon and python3-dbusmock are needed";
    portal.holdShortcuts(session, "Meta+Shift+K");
    WaylandGlobalHotKeys hotKeys(portal.bus());
    // Registered as the program does, again on every saved change.
    HotKeyRef registered = 0;
    const auto registerOpenWorkspace = [&] {
        hotKeys.unregisterHotKey(registered);
        const EffectiveShortcut keys = loadShortcutsProfile().effectiveShortcut(Action::openWorkspace);
        registered = hotKeys.registerHotKey(0, 0, 1, {"openWorkspace", "Open workspace", shortcutTrigger(keys.flags, keys.letter)}).ref;
    };
    registerOpenWorkspace();
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(shortcutsChangedNotification(), &observer,
        [&](const Notification&) { registerOpenWorkspace(); });
    const auto pane = showPane(hotKeys);
    ShortcutRow* row = pane->row(Action::openWorkspace);
    ASSERT_TRUE(test::waitUntil([&] { return row->activeLabel()->text().contains("Super+Shift+K"); }, 30000))
        << row->activeLabel()->text().toStdString();
    EXPECT_EQ(row->activeLabel()->text(), "Active: Super+Shift+K (set in your desktop’s settings)");
    EXPECT_FALSE(row->desktopNote()->isVisible());

    // Default off and J, as the user picks them; the desktop keeps its key.
    click(row->defaultSwitch());
    QTest::keyClick(row->letterPicker(), Qt::Key_J);
    ASSERT_EQ(loadShortcutsProfile().openWorkspace, (ActionShortcut {false, ShortcutModifierPreset::commandShift, "j"}));
    // Bound again, then asked what it holds: after the session, after the first binding, and now.
    ASSERT_TRUE(test::waitUntil([&] { return portal.callCount("ListShortcuts") == 3; }, 30000));
    ASSERT_TRUE(test::waitUntil([&] { return row->desktopNote()->isVisible(); }, 30000));
    EXPECT_EQ(row->activeLabel()->text(), "Active: Super+Shift+K (set in your desktop’s settings)");
    EXPECT_EQ(row->desktopNote()->text(),
        "Your desktop keeps Super+Shift+K for “Open workspace”, so Shift+Super+J does nothing yet. To change it, open "
        "the keyboard shortcuts in your desktop’s settings and look for “Norvelle”.");

    // The user changes it in the desktop's settings.
    portal.changeShortcut(session, "openWorkspace", "Meta+Shift+J");
    ASSERT_TRUE(test::waitUntil([&] { return !row->desktopNote()->isVisible(); }, 30000)) << row->activeLabel()->text().toStdString();
    EXPECT_EQ(row->activeLabel()->text(), "Active: Super+Shift+J (set in your desktop’s settings)");
}

// The desktop's portal ends and nothing takes the keys back: the pane says so and offers the
// commands instead.
TEST_F(ShortcutsPaneRouteTest, WhenTheDesktopLosesTheKeysForGoodThePaneSaysSoAndOffersTheCommands)
{
    test::PortalMock portal;
    ASSERT_TRUE(portal.isRunning()) << "dbus-daemon and python3-dbusmock are needed";
    portal.holdShortcuts(QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/Norvelle"), "Meta+Shift+K");
    WaylandGlobalHotKeys hotKeys(portal.bus());
    hotKeys.registerHotKey(0, 0, 1, {"openWorkspace", "Open workspace", "SHIFT+LOGO+k"});
    const auto pane = showPane(hotKeys);
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys.route() == HotKeyRoute::desktopShortcuts; }, 30000));
    ASSERT_FALSE(commandsShown(*pane));

    portal.endPortal();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys.lostDesktop(); }, 30000));
    EXPECT_TRUE(pane->desktopText()->text().startsWith("Your desktop held Norvelle’s shortcuts until its shortcut service stopped"))
        << pane->desktopText()->text().toStdString();
    EXPECT_TRUE(commandsShown(*pane));
    EXPECT_EQ(pane->row(Action::openWorkspace)->activeLabel()->text(), "Active: Shift+Super+K");
}

} // namespace
} // namespace norvelle
