#include "platform/X11PlatformArguments.h"
#include "support/LogCapture.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace norvelle {
namespace {

// The platform variables of a session, put back after each case.
class X11PlatformArgumentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("DISPLAY", ":7");
        qunsetenv("QT_QPA_PLATFORM");
    }

    void TearDown() override
    {
        restore("DISPLAY", m_display);
        restore("QT_QPA_PLATFORM", m_platform);
    }

    // What QApplication gets for the command line `given`.
    static QByteArrayList chosen(QByteArrayList given)
    {
        std::vector<char*> argv;
        for (QByteArray& argument : given) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        X11PlatformArguments arguments(int(given.size()), argv.data());
        QByteArrayList result;
        for (int i = 0; i < arguments.argc(); ++i) {
            result << arguments.argv()[i];
        }
        EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);
        return result;
    }

private:
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

    static std::optional<QByteArray> current(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }

    std::optional<QByteArray> m_display = current("DISPLAY");
    std::optional<QByteArray> m_platform = current("QT_QPA_PLATFORM");
};

TEST_F(X11PlatformArgumentsTest, WithAnXDisplayQtIsAskedForXcbWhateverTheEnvironmentSaysAndTheLogSaysSo)
{
    test::LogCapture log;
    EXPECT_EQ(chosen({"norvelle", "--new-note"}), (QByteArrayList {"norvelle", "-platform", "xcb", "--new-note"}));
    qputenv("QT_QPA_PLATFORM", "xcb");
    EXPECT_EQ(chosen({"norvelle"}), (QByteArrayList {"norvelle", "-platform", "xcb"}));
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join("\n").toStdString();

    qputenv("QT_QPA_PLATFORM", "wayland");
    EXPECT_EQ(chosen({"norvelle"}), (QByteArrayList {"norvelle", "-platform", "xcb"}));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().constFirst().startsWith("QT_QPA_PLATFORM=wayland is not followed")) << log.messages().constFirst().toStdString();
    // The environment is left as it was, for the programs Norvelle opens.
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "wayland");
}

TEST_F(X11PlatformArgumentsTest, APlatformOnTheCommandLineOrNoXDisplayLeavesTheChoiceToQt)
{
    test::LogCapture log;
    qputenv("QT_QPA_PLATFORM", "wayland");
    EXPECT_EQ(chosen({"norvelle", "-platform", "wayland"}), (QByteArrayList {"norvelle", "-platform", "wayland"}));
    EXPECT_EQ(chosen({"norvelle", "--platform", "offscreen", "--open-workspace"}),
        (QByteArrayList {"norvelle", "--platform", "offscreen", "--open-workspace"}));
    qunsetenv("DISPLAY");
    EXPECT_EQ(chosen({"norvelle"}), (QByteArrayList {"norvelle"}));
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join("\n").toStdString();
}

} // namespace
} // namespace norvelle
