// The program's style set on the application: the look stored under "norvelle.appearance" reaches
// every window through it, before and after the setting changes, and menus take the look of the
// widget they open from.
#include "ui/NorvelleStyle.h"
#include "platform/UserDefaults.h"
#include "support/TestHome.h"
#include "ui/SchemePalette.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace norvelle;

namespace {

void setAppearance(const char* look)
{
    UserDefaults::standard().set(QStringLiteral("norvelle.appearance"), QString::fromLatin1(look));
}

ColorScheme shownScheme(QWidget& window)
{
    window.show();
    return schemeOf(window.palette());
}

TEST(NorvelleStyle, WindowsTakeTheStoredLookAsTheyOpenAndWhenItChanges)
{
    useNorvelleStyle();
    ASSERT_TRUE(dynamic_cast<NorvelleStyle*>(QApplication::style()));

    setAppearance("dark");
    QWidget open;
    EXPECT_EQ(shownScheme(open), ColorScheme::dark);
    QWidget paper;
    QPalette cream = paper.palette();
    cream.setColor(QPalette::Window, QColor(0xFD, 0xF6, 0xD8));
    paper.setPalette(cream);
    EXPECT_EQ(shownScheme(paper), ColorScheme::light) << "a window's own palette stays";

    setAppearance("light");
    EXPECT_EQ(schemeOf(open.palette()), ColorScheme::light);
    QWidget later;
    EXPECT_EQ(shownScheme(later), ColorScheme::light);
    EXPECT_EQ(paper.palette().color(QPalette::Window), QColor(0xFD, 0xF6, 0xD8));

    setAppearance("dark");
    EXPECT_EQ(schemeOf(later.palette()), ColorScheme::dark);
    setAppearance("system");
    EXPECT_EQ(later.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST(NorvelleStyle, AMenuOpensInTheLookOfItsWidgetAndOfTheMenuItHangsFrom)
{
    useNorvelleStyle();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("More"), &window);
    layout->addWidget(button);
    button->setPalette(schemePalette(ColorScheme::dark));
    window.show();

    QMenu menu(button);
    QMenu* submenu = menu.addMenu(QStringLiteral("Move to"));
    submenu->addAction(QStringLiteral("Inbox"));
    menu.popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(test::waitUntil([&] { return menu.isVisible(); }));
    EXPECT_EQ(schemeOf(menu.palette()), ColorScheme::dark);
    submenu->popup(menu.mapToGlobal(QPoint(menu.width(), 0)));
    ASSERT_TRUE(test::waitUntil([&] { return submenu->isVisible(); }));
    EXPECT_EQ(schemeOf(submenu->palette()), ColorScheme::dark);
}

} // namespace
