#pragma once

#include "objectstore/ObjectStoreError.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace norvelle {

// The launch found the note store held by another program (a backup tool running at login):
// the program starts without its notes, the user is told, and the store is tried again every
// few seconds, as a refused save is, until it opens. Then the notice goes and `opened` runs.
class NoteStoreWait : public QObject {
    Q_OBJECT
public:
    static inline const QString topic = QStringLiteral("noteStoreWait");
    static constexpr int retryMs = 5000;

    // `reopen` tries the store again and says whether it opened.
    NoteStoreWait(const ObjectStoreError& error, std::function<bool()> reopen, std::function<void()> opened);
    ~NoteStoreWait() override;

    // Something the user asked for needs the notes: says again why they are not there yet.
    void remind();

private:
    void retry();

    QString m_reason;
    std::function<bool()> m_reopen;
    std::function<void()> m_opened;
    QTimer m_retry;
};

} // namespace norvelle
