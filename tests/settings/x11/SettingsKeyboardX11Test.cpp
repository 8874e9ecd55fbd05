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

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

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
        xdotool({"key", keys});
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

} // namespace
} // namespace norvelle
