// The keyboard's focus ring as the X server shows it, around controls Tab reached in the light
// and the dark look: it stands out from what surrounds it and from the control's own fill.
#include "app/AppDelegateFixture.h"
#include "settings/GeneralPane.h"
#include "settings/NorvelleSettingsView.h"
#include "settings/SettingsWindowController.h"
#include "settings/ToggleSwitch.h"
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "ui/PlainButton.h"
#include "ui/TextContrast.h"
#include "workspace/MainAppWindowController.h"
#include "workspace/WorkspaceToolbar.h"
#include "workspace/WorkspaceView.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <optional>

namespace norvelle::test {
namespace {

constexpr int waitMs = 20000;
constexpr int margin = 6;

// Contrast ratios of the ring against the same place without it and against the control.
struct RingContrast {
    double surroundings = 0;
    double fill = 0;
};

class FocusRingContrastX11Test : public AppDelegateTest {
protected:
    static QImage screenshot(const QRect& area)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }

    // Tabs through `window` until the keyboard reaches `control`, then compares the ring at the
    // middle of the control's top edge with the screen there before, and with the control's fill
    // just inside its edge.
    static std::optional<RingContrast> ringContrast(QWidget& window, QWidget& control)
    {
        const bool active = waitUntil([&] {
            xdotool({"windowactivate", QString::number(window.winId())});
            return waitUntil([&] { return window.isActiveWindow(); }, 500);
        },
            waitMs);
        if (!active || !waitUntilPlaced(&window)) {
            return std::nullopt;
        }
        const QRect area = QRect(control.mapToGlobal(QPoint(0, 0)), control.size()).adjusted(-margin, -margin, margin, margin);
        const QPoint ringAt(area.width() / 2, margin - 2);
        const QPoint fillAt(margin + control.width() / 4, margin + 2);
        // The place as it is with the keyboard elsewhere.
        if (window.focusWidget() == &control && !pressTab(window).control) {
            return std::nullopt;
        }
        const QImage before = screenshot(area);
        for (int press = 0; press < 40 && window.focusWidget() != &control; ++press) {
            if (!pressTab(window).control) {
                return std::nullopt;
            }
        }
        QImage after;
        const bool ringed = window.focusWidget() == &control && waitUntil([&] {
            after = screenshot(area);
            return after.pixelColor(ringAt) != before.pixelColor(ringAt);
        },
                                waitMs);
        if (!ringed) {
            return std::nullopt;
        }
        const QColor ring = after.pixelColor(ringAt);
        return RingContrast {contrastRatio(ring, before.pixelColor(ringAt)), contrastRatio(ring, before.pixelColor(fillAt))};
    }
};

TEST_F(FocusRingContrastX11Test, TheRingStandsOutAroundAPlainButtonAndAccentFilledControlsInBothLooks)
{
    // Set once launched: the first launch clears it.
    app();
    UserDefaults::standard().set("norvelle.openWorkspaceOnLaunch", true);
    app().openMainWindow();
    QWidget* workspace = app().mainAppWindowController()->window();
    auto* toolbar = workspace->findChild<WorkspaceToolbar*>();
    app().openSettings();
    QWidget* settings = app().settingsWindowController()->window();
    ToggleSwitch* on = static_cast<GeneralPane*>(app().settingsWindowController()->view()->form(SettingsPane::general))->openWorkspaceSwitch();
    ASSERT_TRUE(on->isChecked());
    const std::pair<QWidget*, QWidget*> controls[] = {
        {workspace, toolbar->selectButton()},
        {workspace, toolbar->newNoteButton()},
        {settings, on},
    };
    for (const char* look : {"light", "dark"}) {
        UserDefaults::standard().set("norvelle.appearance", QString::fromLatin1(look));
        for (const auto& [window, control] : controls) {
            const std::optional<RingContrast> ring = ringContrast(*window, *control);
            const std::string where = std::string(look) + " " + control->metaObject()->className();
            ASSERT_TRUE(ring) << where << ": Tab left it unringed";
            EXPECT_GE(ring->surroundings, 3.0) << where;
            EXPECT_GE(ring->fill, 3.0) << where;
        }
    }
}

} // namespace
} // namespace norvelle::test
