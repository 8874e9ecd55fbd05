// The notes the last save could not write (another program held the store) kept in a file and
// put back by the next launch; a damaged file costs nothing.
#include "store/UnsavedNotesRecovery.h"
#include "objectstore/ObjectContext.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"
#include "support/ExclusiveTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

using namespace norvelle;

namespace {

QStringList texts(PersistenceController& store)
{
    QStringList all;
    for (const auto& note : store.viewContext().fetch(StickyNote::fetchRequest())) {
        all << note->plainText();
    }
    all.sort();
    return all;
}

// A saved note, and its key.
QString savedNote(const QString& text)
{
    PersistenceController store;
    auto note = StickyNote::insert(store.viewContext());
    note->setId(QUuid::createUuid());
    note->setPlainText(text);
    note->setTitle(text);
    EXPECT_FALSE(store.viewContext().save());
    return note->objectID().uriString();
}

QStringList keptAside()
{
    return QDir(PersistenceController::storeDirectory()).entryList({"Norvelle.unsaved.json.unreadable-*"}, QDir::Files);
}

void writeFile(const QByteArray& bytes)
{
    QFile file(UnsavedNotesRecovery::path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(UnsavedNotesRecovery, WhatTheLastSaveCouldNotWriteIsKeptForTheUserAloneAndPutBackOnce)
{
    const QString key = savedNote("first");
    {
        PersistenceController store;
        auto note = store.viewContext().existingObject<StickyNote>(key);
        ASSERT_TRUE(note);
        note->setPlainText("first, then typed while held");
        auto added = StickyNote::insert(store.viewContext());
        added->setId(QUuid::createUuid());
        added->setPlainText("a note never saved");
        test::ExclusiveTransaction other(PersistenceController::storePath());
        ASSERT_TRUE(other.hold());
        store.save();
        ASSERT_TRUE(QFileInfo::exists(UnsavedNotesRecovery::path()));
        EXPECT_EQ(QFileInfo(UnsavedNotesRecovery::path()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
    }

    PersistenceController next;
    EXPECT_EQ(texts(next), QStringList({"first"}));
    const UnsavedNotesRecovery::Restored restored = UnsavedNotesRecovery::restore(next.viewContext());
    EXPECT_EQ(restored.notes.size(), 2);
    EXPECT_TRUE(restored.notes.contains(key));
    EXPECT_TRUE(restored.keptAside.isEmpty());
    EXPECT_FALSE(next.viewContext().hasChanges());
    EXPECT_FALSE(QFileInfo::exists(UnsavedNotesRecovery::path()));
    EXPECT_EQ(texts(next), QStringList({"a note never saved", "first, then typed while held"}));
    EXPECT_TRUE(UnsavedNotesRecovery::restore(next.viewContext()).notes.isEmpty());
}

TEST(UnsavedNotesRecovery, AFileThatCannotBeReadIsKeptAsideAndTheNotesStayAsTheyAre)
{
    savedNote("first");
    for (const QByteArray& bytes : {QByteArray("{\"notes\": [{\"uri\": \"x-nor"), QByteArray("[1, 2]"), QByteArray("{\"notes\": 7}"),
             QByteArray("\xff\xfe\x00garbage", 10), QByteArray()}) {
        writeFile(bytes);
        PersistenceController store;
        const UnsavedNotesRecovery::Restored restored = UnsavedNotesRecovery::restore(store.viewContext());
        EXPECT_TRUE(restored.notes.isEmpty()) << bytes.toStdString();
        EXPECT_FALSE(restored.keptAside.isEmpty()) << bytes.toStdString();
        EXPECT_FALSE(QFileInfo::exists(UnsavedNotesRecovery::path())) << bytes.toStdString();
        ASSERT_EQ(keptAside().size(), 1) << bytes.toStdString();
        QFile aside(PersistenceController::storeDirectory() + "/" + keptAside().constFirst());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
        aside.remove();
        EXPECT_EQ(texts(store), QStringList({"first"}));
    }
}

TEST(UnsavedNotesRecovery, WhatCanBeReadOfADamagedFileIsPutBackAndTheFileKeptAside)
{
    const QString key = savedNote("first");
    const QString other = savedNote("other");
    writeFile(QStringLiteral("{\"notes\": [{\"uri\": \"%1\", \"values\": {\"plainText\": \"first, typed\"}},"
                             " {\"uri\": \"%2\", \"values\": {\"plainText\": 12, \"version\": \"many\"}}, \"stray\"]}")
                  .arg(key, other)
                  .toUtf8());
    PersistenceController store;
    const UnsavedNotesRecovery::Restored restored = UnsavedNotesRecovery::restore(store.viewContext());
    EXPECT_TRUE(restored.notes.contains(key));
    EXPECT_FALSE(restored.keptAside.isEmpty());
    EXPECT_EQ(keptAside().size(), 1);
    EXPECT_EQ(texts(store), QStringList({"first, typed", "other"}));
}
