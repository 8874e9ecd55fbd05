#include "clipboard/ClipListModel.h"

#include <QSet>

#include <algorithm>

namespace norvelle {

namespace {

QSet<QUuid> idsOf(const QList<ClipEntry>& entries)
{
    QSet<QUuid> ids;
    for (const ClipEntry& entry : entries)
        ids.insert(entry.id);
    return ids;
}

} // namespace

void ClipListModel::setEntries(const QList<ClipEntry>& entries)
{
    if (!keepsOrder(entries)) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
        return;
    }
    removeRowsMissingFrom(entries);
    insertRowsNewIn(entries);
}

bool ClipListModel::keepsOrder(const QList<ClipEntry>& entries) const
{
    const QSet<QUuid> before = idsOf(m_entries);
    const QSet<QUuid> after = idsOf(entries);
    if (before.size() != m_entries.size() || after.size() != entries.size())
        return false;
    QList<QUuid> keptBefore;
    for (const ClipEntry& entry : m_entries) {
        if (after.contains(entry.id))
            keptBefore << entry.id;
    }
    QList<QUuid> keptAfter;
    for (const ClipEntry& entry : entries) {
        if (before.contains(entry.id))
            keptAfter << entry.id;
    }
    return keptBefore == keptAfter;
}

void ClipListModel::removeRowsMissingFrom(const QList<ClipEntry>& entries)
{
    const QSet<QUuid> after = idsOf(entries);
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (after.contains(m_entries.at(row).id))
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }
}

// What is left holds the kept clips in their new order: each new one goes where it stands. A
// clip kept is the same value: its id fixes its content.
void ClipListModel::insertRowsNewIn(const QList<ClipEntry>& entries)
{
    for (int row = 0; row < entries.size(); ++row) {
        if (row < m_entries.size() && m_entries.at(row).id == entries.at(row).id)
            continue;
        beginInsertRows({}, row, row);
        m_entries.insert(row, entries.at(row));
        endInsertRows();
    }
}

int ClipListModel::indexOf(const QUuid& id) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const ClipEntry& e) { return e.id == id; });
    return found == m_entries.end() ? -1 : int(found - m_entries.begin());
}

void ClipListModel::thumbnailArrived(const QUuid& id)
{
    if (const int row = indexOf(id); row >= 0)
        emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

int ClipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ClipEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.displayTitle().simplified();
    default:
        return {};
    }
}

} // namespace norvelle
