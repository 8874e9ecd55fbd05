// Colours as a screen reader says them: never as a hex code, the offered ones by their names.
#include "ui/SpokenColorName.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace norvelle;

TEST(SpokenColorNameTest, TheOfferedColorsAreSpokenByTheirNamesInAnySpelling)
{
    EXPECT_EQ(spokenColorName("#FFFF00"), "yellow");
    EXPECT_EQ(spokenColorName("#ff3b30"), "red");
    EXPECT_EQ(spokenColorName(" FFF8E8 "), "cream");
    EXPECT_EQ(spokenColorName("#000"), "black");
}

TEST(SpokenColorNameTest, AnyOtherColorIsSpokenByItsShade)
{
    EXPECT_EQ(spokenColorName("#1A3C8F"), "dark blue");
    EXPECT_EQ(spokenColorName("#3366FF"), "blue");
    EXPECT_EQ(spokenColorName("#CCE5FF"), "light blue");
    EXPECT_EQ(spokenColorName("#808080"), "grey");
    EXPECT_EQ(spokenColorName("#C8C8C8"), "light grey");
    EXPECT_EQ(spokenColorName("#404040"), "dark grey");
    EXPECT_EQ(spokenColorName("#FAFAFA"), "white");
    EXPECT_EQ(spokenColorName("#0A0A0A"), "black");
    EXPECT_EQ(spokenColorName("#FF1493"), "pink");
    EXPECT_EQ(spokenColorName("#E8102A"), "red");
}

TEST(SpokenColorNameTest, AnUnreadableColorIsSpokenAsItIs)
{
    EXPECT_EQ(spokenColorName("not a colour"), "not a colour");
    EXPECT_EQ(spokenColorName(""), "");
}
