#include "objectstore/ObjectStore.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace norvelle {

namespace {

bool renamed(const QString& from, const QString& to, QString& reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return true;
    }
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

QString ObjectStore::resolvedPath(const QString& path, std::optional<ObjectStoreError>& error)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return path;
    }
    const QString target = info.canonicalFilePath();
    if (target.isEmpty()) {
        error = ObjectStoreError(ObjectStoreError::Code::LinkTargetMissing,
            QStringLiteral("The note store %1 is a link to %2, which is not there")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.symLinkTarget())));
        return {};
    }
    // A link to a folder or a device names no store: the link is set aside, what it names is
    // left alone.
    return RegularFile::isRegularFile(target) ? target : path;
}

bool ObjectStore::moveFilesAside(const QString& path, QStringList* movedTo, QString* failure)
{
    // The store last: moved without its log, it would lose the last saves and a new store
    // would take that log up.
    return moveAside(path, companionSuffixes + QStringList {QString()}, movedTo, failure);
}

bool ObjectStore::moveStrayCompanionsAside(const QString& path, QStringList* movedTo)
{
    QStringList strays;
    for (const QString& suffix : companionSuffixes) {
        if (isStray(path + suffix)) {
            strays << suffix;
        }
    }
    return moveAside(path, strays, movedTo, nullptr);
}

bool ObjectStore::moveAside(const QString& path, const QStringList& suffixes, QStringList* movedTo, QString* failure)
{
    const QString aside = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
    QStringList moved;
    for (const QString& suffix : suffixes) {
        const QString from = path + suffix;
        if (!QFileInfo::exists(from) && !QFileInfo(from).isSymLink()) {
            continue;
        }
        QString reason;
        if (!renamed(from, aside + suffix, reason)) {
            QString message = QStringLiteral("%1 could not be renamed to %2: %3").arg(from, aside + suffix, reason);
            // Put back, so the files still open as one store.
            for (auto back = moved.crbegin(); back != moved.crend(); ++back) {
                if (!renamed(aside + *back, path + *back, reason)) {
                    message += QStringLiteral("; %1 stays as %2: %3").arg(path + *back, aside + *back, reason);
                }
            }
            if (failure) {
                *failure = message;
            }
            return false;
        }
        moved << suffix;
    }
    if (movedTo) {
        // The store first, then its companions.
        std::stable_partition(moved.begin(), moved.end(), [](const QString& suffix) { return suffix.isEmpty(); });
        for (const QString& suffix : std::as_const(moved)) {
            *movedTo << aside + suffix;
        }
    }
    return true;
}

bool ObjectStore::isStray(const QString& file)
{
    return (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) && !RegularFile::isRegularFile(file);
}

} // namespace norvelle
