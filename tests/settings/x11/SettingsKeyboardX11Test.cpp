// The settings window by keyboard alone, keys pressed through xdotool: Escape in an open list,
// and where Tab goes through the panes.
#include "settings/AccountPanesFixture.h"

#include "platform/StoredSettings.h"
#include "platform/UserDefaults.h"
#include "settings/AccountPane.h"
#include "settings/ClipboardPane.h"
#include "settings/ConnectedDeviceRow.h"
#include "settings/ConnectedDevicesView.h"
#include "settings/ShortcutRow.h"
#include "settings/ShortcutsPane.h"
#include "settings/StoredChoicePicker.h"
#include "settings/ToggleSwitch.h"
#include "support/PointerDrag.h"
#include "ui/NorvelleStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace norvelle {
namespace {

using test::click;
using test::waitUntil;
using test::xdotool;

constexpr int waitMs = 20000;

struct SettingsKeyboardX11Test : testing::Test, test::AccountPanesFixture {
    QWidget* window() const { return controller.window(); }

    // Settings at the front with the keyboard, as a pager would bring it.
    bool showWithKeyboard()
    {
        show();
        return waitUntil([this] {
            if (!window()->isActiveWindow()) {
                xdotool({"windowactivate", QString::number(window()->winId())});
                waitUntil([] { return false; }, 100);
            }
            return window()->isActiveWindow();
        },
            waitMs);
    }

    // Presses `keys` and waits until the focus has left `from`; the control it reached, or null.
    static QWidget* press(const char* keys, QWidget* from)
    {
        // Tab and Shift+Tab walk a label's links, one press a link, before they leave the label.
        const auto* label = qobject_cast<const QLabel*>(from);
        const bool tab = qstrcmp(keys, "Tab") == 0 || qstrcmp(keys, "shift+Tab") == 0;
        const qsizetype presses = label && tab ? std::max<qsizetype>(1, label->text().count("<a ")) : 1;
        for (qsizetype i = 0; i < presses; ++i) {
            xdotool({"key", keys});
        }
        return waitUntil([from] { return QApplication::focusWidget() && QApplication::focusWidget() != from; }, 5000)
            ? QApplication::focusWidget()
            : nullptr;
    }

    // The controls Tab visits inside `pane`, in order, from the sidebar row that opened it until
    // Tab has gone round the whole window; empty when Tab got stuck.
    QList<QWidget*> tabStopsIn(QWidget* pane)
    {
        QList<QWidget*> window;
        QWidget* at = QApplication::focusWidget();
        while (!window.contains(at)) {
            window << at;
            at = press("Tab", at);
            if (!at) {
                return {};
            }
        }
        QList<QWidget*> inPane;
        for (QWidget* stop : std::as_const(window)) {
            if (stop && (stop == pane || pane->isAncestorOf(stop))) {
                inPane << stop;
            }
        }
        return inPane;
    }

    // Whether `control` shows whole in the visible part of the form that holds it.
    static bool inSight(const QWidget* control, const SettingsForm& form)
    {
        const QRect shown(control->mapTo(form.viewport(), QPoint(0, 0)), control->size());
        return control->isVisible() && form.viewport()->rect().contains(shown);
    }

    static QString name(const QWidget* control)
    {
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        return QString::fromLatin1(control->metaObject()->className()) + " " + (button ? button->text() : control->objectName());
    }

    // Each stop is below the one before, or on its line and to its right.
    static void expectReadingOrder(const QList<QWidget*>& stops)
    {
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect before(stops[i - 1]->mapToGlobal(QPoint(0, 0)), stops[i - 1]->size());
            const QRect after(stops[i]->mapToGlobal(QPoint(0, 0)), stops[i]->size());
            const bool below = after.top() >= before.center().y();
            const bool rightOnTheLine = after.left() > before.left() && after.top() < before.bottom() && after.bottom() > before.top();
            EXPECT_TRUE(below || rightOnTheLine) << name(stops[i]).toStdString() << " comes after " << name(stops[i - 1]).toStdString();
        }
    }
};

TEST_F(SettingsKeyboardX11Test, EscapeClosesAnOpenListFirstAndSettingsOnTheSecondPress)
{
    ASSERT_TRUE(showWithKeyboard());
    ShortcutRow* row = open<ShortcutsPane>(SettingsPane::shortcuts).row(NorvelleShortcutAction::openWorkspace);
    click(row->defaultSwitch());
    QComboBox* letter = row->letterPicker();
    ASSERT_TRUE(letter->isVisible());
    for (QWidget* at = QApplication::focusWidget(); at != letter;) {
        ASSERT_TRUE(at = press("Tab", at)) << "Tab never reached the letter key";
    }

    xdotool({"key", "space"});
    ASSERT_TRUE(waitUntil([letter] { return letter->view()->isVisible(); }, waitMs));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([letter] { return !letter->view()->isVisible(); }, waitMs));
    EXPECT_TRUE(window()->isVisible()) << "Escape closed Settings with the list";
    EXPECT_EQ(letter->currentText(), "K");

    // The list is gone: now Escape is the window's.
    ASSERT_TRUE(waitUntil([this] { return window()->isActiveWindow(); }, waitMs));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([this] { return !window()->isVisible(); }, waitMs));
}

TEST_F(SettingsKeyboardX11Test, TabGoesThroughEveryPaneTopToBottomOncePerControl)
{
    ASSERT_TRUE(devicesSettled());
    ASSERT_TRUE(showWithKeyboard());
    for (const SettingsPane pane : allSettingsPanes) {
        SettingsForm& form = open<SettingsForm>(pane);
        view().sidebar()->row(pane)->setFocus(Qt::MouseFocusReason);
        const QList<QWidget*> stops = tabStopsIn(&form);
        ASSERT_FALSE(stops.isEmpty()) << settingsPaneRawValue(pane).toStdString();
        EXPECT_FALSE(stops.contains(&form)) << settingsPaneRawValue(pane).toStdString() << ": the pane is a stop";
        expectReadingOrder(stops);
    }

    // Signed out, the form comes first and the devices' button last.
    auto& account = open<AccountPane>(SettingsPane::account);
    view().sidebar()->row(SettingsPane::account)->setFocus(Qt::MouseFocusReason);
    QList<QWidget*> stops = tabStopsIn(&account);
    ASSERT_TRUE(account.signInForm());
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_TRUE(account.signInForm()->isAncestorOf(stops.first())) << name(stops.first()).toStdString();
    EXPECT_EQ(stops.last(), account.devicesView()->refreshButton());

    // Signed in, the rows listed later come between the card and the buttons below them.
    server.reply("/v1/devices", devices({device(attestation.deviceIdentifier(), "ann-laptop"), device("nvd_office", "Office desktop")}));
    signInDirectly();
    controller.close();
    ASSERT_TRUE(showWithKeyboard());
    ASSERT_TRUE(waitUntil([&] { return account.devicesView()->rows().size() == 2; }, waitMs));
    view().sidebar()->row(SettingsPane::account)->setFocus(Qt::MouseFocusReason);
    stops = tabStopsIn(&account);
    EXPECT_EQ(stops, QList<QWidget*>({account.signOutButton(), account.devicesView()->rows()[1]->removeButton(), account.devicesView()->refreshButton(), account.deleteAccountButton()}));
}

TEST_F(SettingsKeyboardX11Test, TheFocusAndTheAnswerToReturnScrollIntoSightInTheAccountPane)
{
    useNorvelleStyle();
    server.reply("/v1/auth/email/signup", test::ScriptedReply::json(409, {{"error", "email_taken"}}));
    ASSERT_TRUE(showWithKeyboard());
    auto& account = open<AccountPane>(SettingsPane::account);
    ASSERT_TRUE(account.signInForm());
    view().sidebar()->row(SettingsPane::account)->setFocus(Qt::MouseFocusReason);

    // At the window's own size the pane is taller than the window: round it with Tab, then back.
    for (const char* key : {"Tab", "shift+Tab"}) {
        account.verticalScrollBar()->setValue(0);
        QList<QWidget*> visited;
        for (QWidget* at = QApplication::focusWidget(); !visited.contains(at);) {
            visited << at;
            ASSERT_TRUE(at = press(key, at));
            if (account.isAncestorOf(at)) {
                EXPECT_TRUE(inSight(at, account)) << key << " to " << name(at).toStdString() << " is out of sight";
            }
        }
        ASSERT_TRUE(visited.contains(account.devicesView()->refreshButton()));
    }

    auto* email = account.signInForm()->findChild<QLineEdit*>("emailField");
    auto* password = account.signInForm()->findChild<QLineEdit*>("passwordField");
    for (QLineEdit* field : {email, password}) {
        for (QWidget* at = QApplication::focusWidget(); at != field;) {
            ASSERT_TRUE(at = press("Tab", at));
        }
        xdotool({"type", "--delay", "20", field == email ? "ada@example.com" : "correct horse"});
    }
    ASSERT_TRUE(waitUntil([&] { return password->text() == "correct horse"; }, waitMs));
    ASSERT_TRUE(press("shift+Tab", password) == email);
    account.verticalScrollBar()->setValue(0);
    xdotool({"key", "Return"});

    ASSERT_TRUE(waitUntil([&] { return account.signInForm()->errorText().has_value(); }, waitMs));
    auto* error = account.signInForm()->findChild<QLabel*>("errorLine");
    EXPECT_TRUE(waitUntil([&] { return inSight(error, account); }, waitMs)) << "the answer is below the fold";
}

TEST_F(SettingsKeyboardX11Test, ThePaneListIsOneStopOnTheShownPaneWalkedByTheArrows)
{
    useNorvelleStyle();
    ASSERT_TRUE(showWithKeyboard());
    const SettingsPane first = allSettingsPanes[0];
    const SettingsPane second = allSettingsPanes[1];
    open<SettingsForm>(first);
    SettingsSidebarRow* firstRow = view().sidebar()->row(first);
    firstRow->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tabStopsIn(view().sidebar()), QList<QWidget*>({firstRow}));

    SettingsSidebarRow* secondRow = view().sidebar()->row(second);
    ASSERT_EQ(QApplication::focusWidget(), firstRow);
    ASSERT_EQ(press("Down", firstRow), secondRow);
    EXPECT_EQ(view().currentForm(), view().form(first)) << "the arrows only move the focus";
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return view().currentForm() == view().form(second); }, waitMs));
    EXPECT_EQ(tabStopsIn(view().sidebar()), QList<QWidget*>({secondRow}));
    EXPECT_EQ(press("Up", secondRow), firstRow);
}

TEST_F(SettingsKeyboardX11Test, TheRetentionChoicesAreOneStopOnTheChosenOne)
{
    ASSERT_TRUE(showWithKeyboard());
    auto& pane = open<ClipboardPane>(SettingsPane::clipboard);
    StoredChoicePicker* picker = pane.retentionPicker();
    view().sidebar()->row(SettingsPane::clipboard)->setFocus(Qt::MouseFocusReason);

    EXPECT_EQ(tabStopsIn(&pane), QList<QWidget*>({picker->button("days7")}));

    // The arrows move within the group and choose; Tab out and back finds the new choice.
    QWidget* lastRow = view().sidebar()->row(SettingsPane::privacy);
    lastRow->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(press("Tab", lastRow), picker->button("days7"));
    ASSERT_EQ(press("Down", picker->button("days7")), picker->button("days30"));
    EXPECT_EQ(UserDefaults::standard().string(storedSettings::clipboardRetentionMode.key), "days30");
    EXPECT_EQ(press("Up", picker->button("days30")), picker->button("days7"));
    EXPECT_EQ(press("Up", picker->button("days7")), picker->button("hours24"));
    ASSERT_TRUE(press("shift+Tab", picker->button("hours24")));
    EXPECT_EQ(tabStopsIn(&pane), QList<QWidget*>({picker->button("hours24")}));

    // A choice made elsewhere moves the stop with it.
    UserDefaults::standard().set(storedSettings::clipboardRetentionMode.key, "session");
    EXPECT_EQ(tabStopsIn(&pane), QList<QWidget*>({picker->button("session")}));
}

} // namespace
} // namespace norvelle
