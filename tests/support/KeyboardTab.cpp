#include "support/KeyboardTab.h"

#include "support/PointerDrag.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace norvelle::test {

namespace {

constexpr int ringRoom = 4;

} // namespace

TabStep pressTab(QWidget& window)
{
    // A blinking caret would change the pixels by itself.
    QApplication::setCursorFlashTime(0);
    QWidget* from = window.focusWidget();
    const QImage before = window.grab().toImage();
    xdotool({"key", "Tab"});
    TabStep step;
    if (!waitUntil([&] { return window.focusWidget() && window.focusWidget() != from; }, 5000)) {
        return step;
    }
    step.control = window.focusWidget();
    waitUntil([] { return false; }, 150);
    const QImage after = window.grab().toImage();
    const qreal ratio = after.devicePixelRatio();
    const QRect around = QRect(step.control->mapTo(&window, QPoint(0, 0)), step.control->size())
                             .adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom)
                             .intersected(window.rect());
    const QRect pixels(around.topLeft() * ratio, around.size() * ratio);
    step.marked = before.copy(pixels) != after.copy(pixels);
    return step;
}

bool tabTo(QWidget& window, const QWidget* control)
{
    for (int step = 0; step < 16; ++step) {
        if (!pressTab(window).control) {
            return false;
        }
        if (window.focusWidget() == control) {
            return true;
        }
    }
    return false;
}

bool showWithKeyboard(QWidget& window)
{
    // A window mapped while the window manager is still settling in can stay unmapped.
    for (int attempt = 0; !window.isVisible() || !QTest::qWaitForWindowExposed(&window, 3000); ++attempt) {
        if (attempt == 4) {
            return false;
        }
        window.hide();
        window.show();
    }
    return waitUntil([&window] {
        if (!window.isActiveWindow()) {
            xdotool({"windowactivate", QString::number(window.winId())});
            QTest::qWait(100);
        }
        return window.isActiveWindow();
    },
        20000);
}

} // namespace norvelle::test
