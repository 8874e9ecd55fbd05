#include "workspace/WorkspaceProfile.h"

#include "account/AccountDisplayName.h"
#include "platform/SystemUser.h"
#include "workspace/ProfileBadge.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace norvelle;

TEST(WorkspaceProfile, NameComesFromTheAccountThenTheDesktopUserThenAWord)
{
    EXPECT_EQ(WorkspaceProfile::profileName(true, QStringLiteral("Ada"), "Grace Hopper"), "Ada");
    // Signed out, a display name still stored is not shown.
    EXPECT_EQ(WorkspaceProfile::profileName(false, QStringLiteral("Ada"), " Grace Hopper "), "Grace Hopper");
    EXPECT_EQ(WorkspaceProfile::profileName(true, std::nullopt, "Grace Hopper"), "Grace Hopper");
    EXPECT_EQ(WorkspaceProfile::profileName(false, std::nullopt, "  "), "Profile");
}

TEST(WorkspaceProfile, LiveNameReadsTheUserDatabaseWithoutASession)
{
    setStoredAccountDisplayName(QStringLiteral("Ada"));
    const QString expected = SystemUser::fullName().isEmpty() ? QStringLiteral("Profile") : SystemUser::fullName();
    EXPECT_EQ(WorkspaceProfile::profileName(), expected);
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(SystemUser::fullName(), QString::fromLocal8Bit(user->pw_gecos).section(u',', 0, 0).trimmed());
}

TEST(WorkspaceProfile, TheBadgeShowsTheFirstCharacterOfTheNameInCapitals)
{
    const auto badge = [](const QString& name) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintProfileBadge(painter, QRectF(0, 0, 48, 48), name, QImage(), 20);
        return image;
    };
    EXPECT_EQ(badge("ada lovelace"), badge("A"));
    EXPECT_NE(badge("Ada"), badge("Bob"));
    // An accent written as its own code point stays with its letter.
    EXPECT_EQ(badge(QString::fromUtf8("e\u0301mile")), badge(QString::fromUtf8("E\u0301")));
    EXPECT_NE(badge(""), badge("A"));
}

TEST(WorkspaceProfile, TheBadgeShowsAPictureOfAnyShapeWholeInsideTheCircle)
{
    const auto badge = [](const QImage& avatar) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintProfileBadge(painter, QRectF(0, 0, 40, 40), "Ada", avatar, 16);
        return image;
    };
    QImage wide(80, 40, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QImage wideBadge = badge(wide);
    EXPECT_EQ(wideBadge.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(wideBadge.pixelColor(1, 20).alpha(), 255);
    // Scaled to fit, not stretched: the band above and below a wide picture stays clear.
    EXPECT_EQ(wideBadge.pixelColor(20, 3).alpha(), 0);
    EXPECT_EQ(wideBadge.pixelColor(20, 36).alpha(), 0);
    EXPECT_EQ(wideBadge.pixelColor(0, 0).alpha(), 0);

    QImage tall(20, 60, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    const QImage tallBadge = badge(tall);
    EXPECT_EQ(tallBadge.pixelColor(20, 1), QColor(Qt::blue));
    EXPECT_EQ(tallBadge.pixelColor(3, 20).alpha(), 0);
    EXPECT_EQ(tallBadge.pixelColor(36, 20).alpha(), 0);
}
