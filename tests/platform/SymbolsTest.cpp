#include "platform/Symbols.h"

#include "support/QtPrinters.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace norvelle;

TEST(Symbols, TrayIconsComeFromTheThemeAndAreNeverBlank)
{
    for (const char* name : {"doc.on.clipboard", "note.text"}) {
        EXPECT_FALSE(Symbols::themeName(name).isEmpty()) << name;
        const QIcon icon = Symbols::icon(name);
        EXPECT_FALSE(icon.pixmap(22, 22).isNull()) << name;
    }
}

TEST(Symbols, UnknownNameStillGivesAnIcon)
{
    EXPECT_TRUE(Symbols::themeName("no.such.symbol").isEmpty());
    EXPECT_FALSE(Symbols::icon("no.such.symbol").pixmap(16, 16).isNull());
}

// A desktop theme, and no Adwaita, without the tray's icons: the tray shows the drawings installed
// with the program in the hicolor theme every theme falls back to, not a blank.
TEST(Symbols, TrayIconsTheThemesLackAreOurOwnInstalledOnes)
{
    const QString icons = test::TestHomeListener::home() + "/share/icons";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(icons + "/Bare/index.theme", "[Icon Theme]\nName=Bare\nDirectories=16x16/apps\n[16x16/apps]\nSize=16\nType=Fixed\n"));
    ASSERT_TRUE(write(icons + "/hicolor/index.theme",
        "[Icon Theme]\nName=Hicolor\nDirectories=symbolic/apps\n[symbolic/apps]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n"));
    ASSERT_TRUE(QDir().mkpath(icons + "/hicolor/symbolic/apps"));
    const QStringList own {"app.norvelle.Norvelle-clipboard-symbolic", "app.norvelle.Norvelle-note-symbolic"};
    for (const QString& name : own) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(NORVELLE_RESOURCES "/icons/") + name + ".svg", icons + "/hicolor/symbolic/apps/" + name + ".svg"));
    }
    Symbols::icon("doc.on.clipboard");
    // The theme is the process's: the tests after this one get the desktop's back.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    QIcon::setThemeSearchPaths({icons});
    QIcon::setThemeName("Bare");

    EXPECT_EQ(Symbols::icon("doc.on.clipboard").name(), own[0]);
    EXPECT_EQ(Symbols::icon("note.text").name(), own[1]);
    EXPECT_FALSE(Symbols::icon("note.text").pixmap(22, 22).isNull());
}
