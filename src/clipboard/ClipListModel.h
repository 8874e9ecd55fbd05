#pragma once

#include "clipboard/ClipEntry.h"

#include <QAbstractListModel>
#include <QList>

namespace norvelle {

// The clips a list shows, newest first, one row each, named by their titles. New clips come in
// and gone ones leave as rows of their own, so that the view keeps its current clip and a screen
// reader hears what changed.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<ClipEntry>& entries);
    const QList<ClipEntry>& entries() const { return m_entries; }
    // The row of the clip `id`, or -1.
    int indexOf(const QUuid& id) const;
    // The clip's thumbnail arrived: its row is drawn again.
    void thumbnailArrived(const QUuid& id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Whether `entries` holds the clips kept from now in the order they have now.
    bool keepsOrder(const QList<ClipEntry>& entries) const;
    void removeRowsMissingFrom(const QList<ClipEntry>& entries);
    void insertRowsNewIn(const QList<ClipEntry>& entries);

    QList<ClipEntry> m_entries;
};

} // namespace norvelle
