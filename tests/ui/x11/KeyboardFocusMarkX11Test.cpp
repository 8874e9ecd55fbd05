// The focus ring on a real X server, Tab pressed through xdotool: the user's own Tab is always
// ringed, whatever control the focus leaves.
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/TestHome.h"
#include "ui/KeyboardFocusMark.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace norvelle {
namespace {

// "Edit" gives way to "Done" when clicked.
struct Swap {
    QWidget window;
    QPushButton* edit = new QPushButton(QStringLiteral("Edit"), &window);
    QPushButton* done = new QPushButton(QStringLiteral("Done"), &window);

    Swap()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(done);
        window.resize(240, 120);
        done->hide();
        // Edit goes before Done shows: nothing can take Edit's focus when it hides.
        QObject::connect(edit, &QPushButton::clicked, [this] {
            edit->hide();
            done->show();
        });
    }
};

TEST(KeyboardFocusMarkX11, TheFirstTabAfterAClickedButtonHidItselfIsRinged)
{
    markKeyboardFocus();
    Swap swap;
    ASSERT_TRUE(test::showWithKeyboard(swap.window));

    test::clickOn(swap.edit);
    ASSERT_TRUE(test::waitUntil([&] { return swap.done->isVisible() && !swap.edit->isVisible(); }, 5000));
    const test::TabStep toDone = test::pressTab(swap.window);
    ASSERT_EQ(toDone.control, swap.done);
    EXPECT_TRUE(toDone.marked);
    EXPECT_TRUE(showsKeyboardFocus(*swap.done));
}

} // namespace
} // namespace norvelle
