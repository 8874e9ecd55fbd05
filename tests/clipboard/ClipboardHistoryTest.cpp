#include "ClipboardMonitorFixture.h"

#include "clipboard/ClipboardRetentionMode.h"
#include "platform/StoredSettings.h"
#include "platform/UserDefaults.h"

#include <sys/mman.h>

using namespace norvelle;
using namespace norvelle::test;

namespace {

ClipEntry entryAged(const QString& text, qint64 ageSeconds)
{
    return {QUuid::createUuid(), text, std::nullopt, std::nullopt, "App",
        QDateTime::currentDateTimeUtc().addSecs(-ageSeconds)};
}

void setRetention(const QString& raw)
{
    UserDefaults::standard().set(storedSettings::clipboardRetentionMode.key, raw);
}

constexpr qsizetype mebibyte = qsizetype(1) << 20;

// Clips of hundreds of megabytes that cost next to nothing: their contents are views of memory
// never written to but for each clip's first unit, which tells the clips apart.
class UntouchedMemory {
public:
    UntouchedMemory()
        : m_bytes(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0))
    {
    }
    ~UntouchedMemory() { munmap(m_bytes, size); }
    bool isMapped() const { return m_bytes != MAP_FAILED; }

    // A text clip of `bytes` bytes (as UTF-16), its first unit `tag`.
    ClipEntry text(char16_t tag, qsizetype bytes)
    {
        auto* units = static_cast<char16_t*>(m_bytes) + m_nextTag;
        *units = tag;
        ++m_nextTag;
        return {QUuid::createUuid(), QString::fromRawData(reinterpret_cast<const QChar*>(units), bytes / 2),
            std::nullopt, std::nullopt, "App", QDateTime::currentDateTimeUtc()};
    }
    // An image clip of `bytes` image bytes and no text.
    ClipEntry image(qsizetype bytes)
    {
        const char* start = static_cast<char*>(m_bytes) + 4096 + m_nextTag++;
        return {QUuid::createUuid(), {}, QByteArray::fromRawData(start, bytes), QString("image/png"), "App",
            QDateTime::currentDateTimeUtc()};
    }

private:
    static constexpr size_t size = size_t(400) << 20;
    void* m_bytes;
    qsizetype m_nextTag = 0;
};

} // namespace

TEST_F(ClipboardMonitorTest, TheFiftyFirstClipPushesOutTheOldest)
{
    for (int i = 1; i <= 51; ++i) {
        copyText(QString::number(i));
    }
    ASSERT_EQ(monitor.items().size(), ClipboardMonitor::maxHistoryItems);
    EXPECT_EQ(monitor.items().first().text, "51");
    EXPECT_EQ(monitor.items().last().text, "2");
    EXPECT_EQ(notifications, 51);
}

// The history keeps at most its budget of text and image bytes: the oldest clips go first, so
// a small old clip goes with a large one newer than it, and the newest clip stays alone
// whatever its size.
TEST_F(ClipboardMonitorTest, LargeClipsKeepTheHistoryWithinItsBudgetOldestFirst)
{
    UntouchedMemory memory;
    ASSERT_TRUE(memory.isMapped());
    ASSERT_EQ(ClipboardMonitor::historyBudgetBytes, 256 * mebibyte);
    const auto firstUnits = [&] {
        QString units;
        for (const ClipEntry& entry : monitor.items())
            units += entry.text.isEmpty() ? QChar(u'#') : entry.text.front();
        return units;
    };

    monitor.setItems({memory.text(u'c', 100 * mebibyte), memory.text(u'b', 100 * mebibyte), memory.text(u'a', 100 * mebibyte)});
    monitor.poll();
    EXPECT_EQ(firstUnits(), "cb") << "300 MiB: the oldest goes on the next tick";
    EXPECT_EQ(notifications, 1);

    copyText("small");
    EXPECT_EQ(firstUnits(), "scb") << "200 MiB and five characters fit";

    monitor.setItems({memory.text(u'n', 20 * mebibyte), memory.text(u'm', 250 * mebibyte), memory.text(u'o', 2)});
    monitor.poll();
    EXPECT_EQ(firstUnits(), "n") << "the small oldest clip goes with the large one";

    monitor.setItems({memory.image(300 * mebibyte), memory.text(u'x', 1 * mebibyte)});
    monitor.poll();
    ASSERT_EQ(monitor.items().size(), 1) << "the newest clip stays, however large";
    EXPECT_TRUE(monitor.items().first().hasImage());
    copyText("after");
    EXPECT_EQ(texts(), (QStringList {"after"})) << "image bytes count as much as text";

    monitor.setItems({memory.text(u'p', 128 * mebibyte), memory.text(u'q', 128 * mebibyte), memory.text(u'r', 1 * mebibyte)});
    monitor.poll();
    EXPECT_EQ(firstUnits(), "pq") << "exactly the budget is kept";
}

TEST_F(ClipboardMonitorTest, NarrowingTheRetentionPrunesOnTheNextTickAndNotifiesOnce)
{
    setRetention("days30");
    monitor.setItems({entryAged("hour", 3600), entryAged("two days", 2 * 86400), entryAged("ten days", 10 * 86400)});
    monitor.poll();
    EXPECT_EQ(monitor.items().size(), 3);
    EXPECT_EQ(notifications, 0) << "setItems and a tick that removes nothing post nothing";

    setRetention("hours24");
    int itemsSignals = 0;
    QObject::connect(&monitor, &ClipboardMonitor::itemsChanged, [&] { ++itemsSignals; });
    monitor.poll();
    EXPECT_EQ(texts(), (QStringList {"hour"}));
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(itemsSignals, 1);
    monitor.poll();
    EXPECT_EQ(notifications, 1);
}

TEST_F(ClipboardMonitorTest, OnceStartedAClipLeavesAsItExpiresAndARetentionChangePrunesAtOnce)
{
    setRetention("hours24");
    monitor.start();
    ClipEntry expiring = entryAged("expiring", 86400);
    expiring.createdAt = expiring.createdAt.addMSecs(300);
    monitor.setItems({entryAged("fresh", 60), expiring, entryAged("two hours", 7200)});
    EXPECT_EQ(monitor.items().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return monitor.items().size() == 2; }, 5000)) << "no tick, no pasteboard change";
    EXPECT_EQ(texts(), (QStringList {"fresh", "two hours"}));
    EXPECT_EQ(notifications, 1);

    setRetention("session");
    setRetention("hours1");
    EXPECT_EQ(monitor.items().size(), 2) << "an unknown value means seven days";
    setRetention("hours24");
    EXPECT_EQ(notifications, 1);
    monitor.setItems({entryAged("fresh", 60), entryAged("two days", 2 * 86400)});
    setRetention("days30");
    EXPECT_EQ(monitor.items().size(), 2);
    setRetention("hours24");
    EXPECT_EQ(texts(), (QStringList {"fresh"})) << "pruned as the setting is written";
    EXPECT_EQ(notifications, 2);
}

TEST_F(ClipboardMonitorTest, SessionRetentionKeepsEverythingAndUnknownValuesMeanSevenDays)
{
    const QList<ClipEntry> aged {entryAged("six days", 6 * 86400), entryAged("eight days", 8 * 86400),
        entryAged("a year", 365 * 86400)};
    setRetention("session");
    monitor.setItems(aged);
    monitor.poll();
    EXPECT_EQ(monitor.items().size(), 3);

    for (const QVariant& stored : {QVariant("forever"), QVariant(42), QVariant()}) {
        UserDefaults::standard().set(storedSettings::clipboardRetentionMode.key, stored);
        monitor.setItems(aged);
        monitor.poll();
        EXPECT_EQ(texts(), (QStringList {"six days"})) << stored.toString().toStdString();
    }
}

TEST_F(ClipboardMonitorTest, RetentionAlsoAppliesWhenAdding)
{
    setRetention("hours24");
    monitor.setItems({entryAged("old", 2 * 86400)});
    pasteboard.setText("new");
    monitor.poll();
    EXPECT_EQ(texts(), (QStringList {"new"}));
    EXPECT_EQ(notifications, 2) << "the prune and the add each post";
}

TEST_F(ClipboardMonitorTest, RemovingPostsEvenWhenNothingMatched)
{
    copyText("a");
    copyText("b");
    const QUuid idOfA = monitor.items().last().id;
    notifications = 0;
    monitor.removeEntry(QUuid::createUuid());
    EXPECT_EQ(texts(), (QStringList {"b", "a"}));
    EXPECT_EQ(notifications, 1);
    monitor.removeEntry(idOfA);
    EXPECT_EQ(texts(), (QStringList {"b"}));
    EXPECT_EQ(notifications, 2);
}

TEST_F(ClipboardMonitorTest, ClearingByTheCallerEmptiesTheListAndLaterCopiesStillCome)
{
    copyText("a");
    int itemsSignals = 0;
    QObject::connect(&monitor, &ClipboardMonitor::itemsChanged, [&] { ++itemsSignals; });
    monitor.setItems({});
    EXPECT_TRUE(monitor.items().isEmpty());
    EXPECT_EQ(itemsSignals, 1);
    copyText("a");
    EXPECT_EQ(texts(), (QStringList {"a"}));
}

TEST_F(ClipboardMonitorTest, EntriesSetFromOutsideAreDeduplicatedByContent)
{
    const QByteArray bytes("not even an image");
    ClipEntry outside {QUuid::createUuid(), "shot", bytes, QString("image/png"), "App",
        QDateTime::currentDateTimeUtc()};
    monitor.setItems({outside});
    EXPECT_EQ(ClipboardMonitor::contentKey(outside).left(4), "img:");
    copyText("shot");
    EXPECT_EQ(monitor.items().size(), 2) << "text never equals image";
}
