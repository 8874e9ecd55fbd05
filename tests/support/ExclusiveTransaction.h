#pragma once

#include <QProcess>
#include <QString>

namespace norvelle::test {

// Another program holding a SQLite file in an exclusive transaction, as a backup tool or a user's
// query in the sqlite3 shell does: no other connection writes to the file until it is released.
//
//     ExclusiveTransaction other(PersistenceController::storePath());
//     ASSERT_TRUE(other.hold());
//     ...                       // saves to the file are refused
//     other.release();
class ExclusiveTransaction {
public:
    explicit ExclusiveTransaction(QString path);
    // Releases the file if it is still held.
    ~ExclusiveTransaction();
    ExclusiveTransaction(const ExclusiveTransaction&) = delete;
    ExclusiveTransaction& operator=(const ExclusiveTransaction&) = delete;

    // Starts the sqlite3 shell on the file; true once its transaction holds it.
    bool hold();
    // Commits the transaction and ends the shell.
    void release();

private:
    QString m_path;
    QProcess m_shell;
};

} // namespace norvelle::test
