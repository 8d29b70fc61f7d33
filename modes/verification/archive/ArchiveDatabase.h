#pragma once
// One connection to the protocol archive: an SQLite file or a PostgreSQL server. open() creates
// the file (and its folder) on first use, or connects to the server (its password from
// ~/.pgpass, libpq's own way), refuses an archive written by a newer program without altering
// it, sets the writes to be durable (a committed reading survives a killed program and a power
// loss: SQLite's WAL journal with synchronous=FULL, PostgreSQL's synchronous commit) and applies
// the schema steps the archive lacks, each in its own transaction. Every failure is told as text
// for the operator, naming the file or the server; the connection is then closed.
#include "modes/verification/archive/ArchiveSettings.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace verification::archive {

class ArchiveDatabase {
public:
    ArchiveDatabase();
    ~ArchiveDatabase();
    ArchiveDatabase(const ArchiveDatabase&) = delete;
    ArchiveDatabase& operator=(const ArchiveDatabase&) = delete;

    bool open(const ArchiveSettings& settings);
    bool isOpen() const { return m_db.isOpen(); }
    // The archive still answers (a server's connection may have been lost since it opened).
    bool answers() const;
    void close() { m_db.close(); }
    // This object's own connection: queries on it never meet another object's transaction.
    const QSqlDatabase& connection() const { return m_db; }
    // The SQLite file; empty on a server.
    const QString& file() const { return m_file; }
    // The archive as the operator is told of it: the file, or host:port/database.
    const QString& place() const { return m_place; }
    // Why the last open() failed.
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);
    bool openFile(const ArchiveSettings& settings);
    bool connectServer(const ArchiveSettings& settings);
    // A connection of this object's name through `driver`.
    void useDriver(const QString& driver);
    // The schema version of the open file: 0 for an empty file, none when it is not an archive.
    std::optional<int> storedVersion();
    bool makeDurable();
    bool migrate(int from);

    QString m_name;
    QSqlDatabase m_db;
    QString m_file;
    QString m_place;
    QString m_error;
};

}  // namespace verification::archive
