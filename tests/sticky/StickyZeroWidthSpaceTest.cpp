// Thai, Khmer, Lao and Burmese separate words with U+200B, the character the table placeholders
// are: a note holding the user's, beside a checklist and a table, opened again from its file and
// after a pull through the loopback server, keeps every one of them.
#include "account/SyncFixture.h"
#include "editor/RichTextEditor.h"
#include "editor/StickyTextView.h"
#include "rtf/RichTextCodec.h"
#include "sticky/KeyablePanel.h"
#include "sticky/StickyToolbarPill.h"
#include "sticky/StickyWindowController.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

using namespace norvelle;

namespace {

const QChar zeroWidthSpace(0x200B);

std::unique_ptr<StickyWindowController> open(const std::shared_ptr<StickyNote>& note)
{
    auto controller = std::make_unique<StickyWindowController>();
    controller->stickyID = note->objectID().uriString();
    controller->initWithNote(note);
    controller->showWindow();
    return controller;
}

void paste(StickyTextView& view, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

void click(StickyWindowController& controller, const char* button)
{
    QTest::mouseClick(controller.toolbarPill()->findChild<QAbstractButton*>(button), Qt::LeftButton);
    QCoreApplication::processEvents();
}

void typeAtEnd(StickyWindowController& controller, const QString& text)
{
    StickyTextView& view = controller.editor()->textView();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, text);
    QCoreApplication::processEvents();
}

// The text of a stored body, as a reader of the RTF gets it.
QString bodyText(const StickyNote& note)
{
    return RichTextCodec::plainText(note.content()).value_or(QString());
}

std::shared_ptr<StickyNote> onlyNote(PersistenceController& store)
{
    const auto notes = store.viewContext().fetch(StickyNote::fetchRequest());
    return notes.size() == 1 ? notes.front() : nullptr;
}

} // namespace

TEST(StickyZeroWidthSpace, TheUsersOwnAreKeptBesideAChecklistAndATableThroughReopeningPushAndPull)
{
    const QString thai = QStringLiteral("ภาษา\u200Bไทย\u200Bง่าย");
    QString written;
    QString writtenBody;
    {
        PersistenceController store;
        auto note = StickyNote::insert(store.viewContext());
        note->setId(QUuid::createUuid());
        ASSERT_FALSE(store.viewContext().save());
        const auto controller = open(note);
        StickyTextView& view = controller->editor()->textView();
        // Thai, then a line holding one alone right before a table, one alone in a cell, and
        // one beginning the line after the table; the Thai line made a checklist item.
        paste(view, thai);
        QTest::keyClick(&view, Qt::Key_Return);
        paste(view, QString(zeroWidthSpace));
        click(*controller, "table");
        paste(view, QString(zeroWidthSpace));
        QTest::keyClick(&view, Qt::Key_Tab);
        QTest::keyClicks(&view, "ok");
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        paste(view, QString(zeroWidthSpace));
        QTest::keyClicks(&view, "end");
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        click(*controller, "checklist");
        written = note->plainText();
        EXPECT_EQ(written, QStringLiteral("\u25CB ") + thai + QStringLiteral("\n\u200B\n\u200B\nok\n\n\n\u200Bend"));
        writtenBody = bodyText(*note);
        EXPECT_EQ(writtenBody.count(zeroWidthSpace), 5) << writtenBody.toStdString();
        controller->panel()->close();
    }

    // The program started again over the same file, the note opened and a letter typed.
    test::SyncFixture s;
    const std::shared_ptr<StickyNote> note = onlyNote(s.store);
    ASSERT_TRUE(note);
    {
        const auto controller = open(note);
        typeAtEnd(*controller, "x");
        EXPECT_EQ(note->plainText(), written + "x");
        EXPECT_EQ(bodyText(*note), writtenBody + "x");
        QTest::keyClick(&controller->editor()->textView(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(note->plainText(), written) << "undone";
        controller->panel()->close();
    }

    // What the next push sends is what the user wrote.
    s.signInDirectly();
    s.server.reply("/v1/notes/sync", s.answer({}, {}));
    s.push(note);
    const QList<test::RecordedRequest> pushed = s.server.requests("/v1/notes/sync");
    ASSERT_FALSE(pushed.isEmpty());
    EXPECT_EQ(pushed.back().json()["notes"].toArray().first()["body"].toString(), written);

    // A line written on another device comes in with a pull; the note opened then keeps it all.
    const QString pulled = note->plainText() + "\n" + thai;
    const test::ScriptedReply fromElsewhere = s.answer({}, {s.dto(note, 9, pulled, QDateTime::currentDateTimeUtc().addSecs(1))});
    s.server.setHandler([&](const test::RecordedRequest&) { return std::optional(fromElsewhere); });
    EXPECT_EQ(s.pull(), std::nullopt);
    ASSERT_EQ(note->plainText(), pulled);
    const auto controller = open(note);
    typeAtEnd(*controller, "y");
    EXPECT_EQ(note->plainText(), pulled + "y");
    EXPECT_EQ(bodyText(*note).count(zeroWidthSpace), 5 + 2) << bodyText(*note).toStdString();
}
