// The focus ring on a real X server, Tab pressed through xdotool: the user's own Tab is always
// ringed, whatever control the focus leaves.
#include "support/KeyboardTab.h"
#include "support/PointerDrag.h"
#include "support/TestHome.h"
#include "ui/BrandGradientButtonStyle.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/NorvelleStyle.h"
#include "ui/ThinControlStyle.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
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
    useNorvelleStyle();
    Swap swap;
    ASSERT_TRUE(test::showWithKeyboard(swap.window));

    test::clickOn(swap.edit);
    ASSERT_TRUE(test::waitUntil([&] { return swap.done->isVisible() && !swap.edit->isVisible(); }, 5000));
    const test::TabStep toDone = test::pressTab(swap.window);
    ASSERT_EQ(toDone.control, swap.done);
    EXPECT_TRUE(toDone.marked);
    EXPECT_TRUE(showsKeyboardFocus(*swap.done));
}

// Controls drawn by a style of their own are polished by it rather than by the application's:
// Tab still rings them, and Return still presses the button so reached.
TEST(KeyboardFocusMarkX11, ControlsWithAStyleOfTheirOwnAreRingedAsTheOthers)
{
    useNorvelleStyle();
    ASSERT_TRUE(dynamic_cast<NorvelleStyle*>(QApplication::style()));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QPushButton(QStringLiteral("Plain"), &window);
    auto* radio = new QRadioButton(QStringLiteral("Round mark"), &window);
    auto* brand = new QPushButton(QStringLiteral("Continue"), &window);
    useSchemeRadioMark(*radio);
    BrandGradientButtonStyle().apply(*brand);
    for (QWidget* control : {static_cast<QWidget*>(plain), static_cast<QWidget*>(radio), static_cast<QWidget*>(brand)}) {
        layout->addWidget(control);
    }
    window.resize(240, 160);
    ASSERT_TRUE(test::showWithKeyboard(window));
    int pressed = 0;
    QObject::connect(brand, &QPushButton::clicked, [&pressed] { ++pressed; });

    test::clickOn(plain);
    ASSERT_TRUE(test::waitUntil([&] { return plain->hasFocus(); }));
    const test::TabStep toRadio = test::pressTab(window);
    ASSERT_EQ(toRadio.control, radio);
    EXPECT_TRUE(toRadio.marked);
    const test::TabStep toBrand = test::pressTab(window);
    ASSERT_EQ(toBrand.control, brand);
    EXPECT_TRUE(toBrand.marked);
    EXPECT_TRUE(showsKeyboardFocus(*brand));
    ASSERT_TRUE(test::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(test::waitUntil([&] { return pressed == 1; }));
}

} // namespace
} // namespace norvelle
