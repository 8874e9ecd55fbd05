#include "store/UnsavedNotesRecovery.h"

#include "objectstore/ObjectContext.h"
#include "platform/AtomicFile.h"
#include "platform/SystemLog.h"
#include "store/PersistenceController.h"
#include "store/StickyNote.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace norvelle {

namespace {

const SystemLog& logger()
{
    static const SystemLog log(QStringLiteral("store"));
    return log;
}

QJsonValue jsonOf(AttributeType type, const QVariant& value)
{
    const QVariant stored = storedForm(type, value);
    if (!stored.isValid()) {
        return QJsonValue::Null;
    }
    if (type == AttributeType::Binary) {
        return QString::fromLatin1(stored.toByteArray().toBase64());
    }
    return QJsonValue::fromVariant(stored);
}

// The value as the attribute holds it; none when the JSON is not of the attribute's type.
std::optional<QVariant> valueOf(AttributeType type, const QJsonValue& json)
{
    if (json.isNull()) {
        return QVariant();
    }
    QVariant stored;
    switch (type) {
    case AttributeType::Binary: {
        auto decoded = QByteArray::fromBase64Encoding(json.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!json.isString() || !decoded) {
            return std::nullopt;
        }
        stored = *decoded;
        break;
    }
    case AttributeType::UUID:
    case AttributeType::String:
        if (!json.isString()) {
            return std::nullopt;
        }
        stored = json.toString();
        break;
    default:
        if (!json.isDouble()) {
            return std::nullopt;
        }
        stored = json.toVariant();
    }
    QVariant value = valueFromStoredForm(type, stored);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value;
}

QJsonObject entryOf(const StickyNote& note)
{
    const EntityDescription& entity = StickyNote::entity();
    std::vector<int> attributes = note.changedAttributes();
    if (note.isInserted()) {
        attributes.clear();
        for (int i = 0; i < int(entity.attributes.size()); ++i) {
            attributes.push_back(i);
        }
    }
    QJsonObject values;
    for (int attribute : attributes) {
        const AttributeDescription& description = entity.attributes[size_t(attribute)];
        values.insert(description.name, jsonOf(description.type, note.value(attribute)));
    }
    return {{QStringLiteral("uri"), note.objectID().uriString()},
        {QStringLiteral("id"), note.id() ? note.id()->toString(QUuid::WithoutBraces) : QString()},
        {QStringLiteral("inserted"), note.isInserted()}, {QStringLiteral("values"), values}};
}

// Sets the entry's values on its note (a new one when its note is gone); false when any part
// of the entry could not be read.
bool putBack(ObjectContext& context, const QJsonObject& entry, QStringList& restored)
{
    const QJsonObject values = entry.value(QStringLiteral("values")).toObject();
    if (values.isEmpty()) {
        return entry.value(QStringLiteral("values")).isObject();
    }
    std::shared_ptr<StickyNote> note = context.existingObject<StickyNote>(entry.value(QStringLiteral("uri")).toString());
    if (!note) {
        // Never saved, or gone since: a new note keeps the text.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        note = StickyNote::insert(context);
        note->setId(QUuid::createUuid());
        note->setCreatedAt(now);
        note->setUpdatedAt(now);
        note->setVersion(1);
        note->setUpdatedBy(QStringLiteral("local-device"));
    }
    bool whole = true;
    const EntityDescription& entity = StickyNote::entity();
    for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
        const int attribute = entity.indexOf(value.key());
        const std::optional<QVariant> read = attribute < 0 ? std::nullopt : valueOf(entity.attributes[size_t(attribute)].type, value.value());
        if (!read) {
            whole = false;
            continue;
        }
        note->setValue(attribute, *read);
    }
    restored << note->objectID().uriString();
    return whole;
}

QString setAside()
{
    const QString aside = UnsavedNotesRecovery::path() + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    if (!QFile::rename(UnsavedNotesRecovery::path(), aside)) {
        logger().error(QStringLiteral("The unsaved notes file could not be set aside; it stays as ") + UnsavedNotesRecovery::path());
        return UnsavedNotesRecovery::path();
    }
    return aside;
}

} // namespace

QString UnsavedNotesRecovery::path()
{
    return PersistenceController::storeDirectory() + QStringLiteral("/Norvelle.unsaved.json");
}

std::optional<QString> UnsavedNotesRecovery::keep(ObjectContext& context)
{
    QJsonArray notes;
    for (const std::shared_ptr<ManagedObject>& object : context.changedObjects()) {
        if (&object->entity() == &StickyNote::entity() && !object->isDeleted()) {
            notes.append(entryOf(static_cast<const StickyNote&>(*object)));
        }
    }
    if (notes.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray json = QJsonDocument(QJsonObject {{QStringLiteral("notes"), notes}}).toJson(QJsonDocument::Compact);
    return AtomicFile::write(path(), json, AtomicFile::Access::ownerOnly);
}

void UnsavedNotesRecovery::discard()
{
    QFile::remove(path());
}

UnsavedNotesRecovery::Restored UnsavedNotesRecovery::restore(ObjectContext& context)
{
    Restored restored;
    QFile file(path());
    if (!file.exists()) {
        return restored;
    }
    QJsonParseError error {};
    const QJsonDocument document = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    file.close();
    const QJsonValue notes = document.object().value(QStringLiteral("notes"));
    bool whole = notes.isArray();
    for (const QJsonValue& entry : notes.toArray()) {
        whole = entry.isObject() && putBack(context, entry.toObject(), restored.notes) && whole;
    }
    if (!whole) {
        // Nothing of it is lost: what could be read is back, the file stays for the rest.
        restored.keptAside = setAside();
        logger().error(QStringLiteral("The unsaved notes file could not be read whole; it was kept as ") + restored.keptAside);
    }
    if (!context.hasChanges() || !context.save()) {
        if (whole) {
            discard();
        }
        return restored;
    }
    if (!whole) {
        return restored;
    }
    // The store is still held: the values wait in the context, and the file until they are in.
    auto saved = std::make_shared<QMetaObject::Connection>();
    *saved = QObject::connect(&context, &ObjectContext::didSave, [saved] {
        QObject::disconnect(*saved);
        discard();
    });
    return restored;
}

} // namespace norvelle
