#pragma once
// Where the protocol archive lives and how this bench signs its runs there: ZTA.ini [Archive].
// Driver: QSQLITE (default), a file of this computer, or QPSQL, a lab's PostgreSQL server that
// several benches share. File: the SQLite file (default: archive.sqlite in the user's data
// folder). Host, Port (default 5432), Database (default zta), User (default: the system user's
// name): the server. Its password is never kept in ZTA.ini: libpq takes it from the user's
// ~/.pgpass. LocalFallback=1: a run the server cannot begin goes to the SQLite file instead of
// being refused. Journal: the SQLite file that keeps the runs the server lost until it has them
// (default: unsent.sqlite in the user's data folder). Prefix: put before this bench's protocol
// numbers (default none); Bench: this bench's name in the archive (default the host name).
#include <QString>

namespace settings {
class IniFile;
}

namespace verification::archive {

struct ArchiveSettings {
    static inline const QString SqliteDriver = QStringLiteral("QSQLITE");
    static inline const QString PostgresDriver = QStringLiteral("QPSQL");

    QString driver = SqliteDriver;
    QString file = defaultFile();
    QString host;
    int port = 5432;
    QString database = QStringLiteral("zta");
    QString user;
    bool localFallback = false;
    QString journal = defaultJournal();
    QString prefix;
    QString bench = defaultBench();

    // Absent or empty values keep their defaults.
    static ArchiveSettings read(const settings::IniFile& ini);
    static QString defaultFile();
    static QString defaultJournal();
    static QString defaultBench();

    bool onServer() const;
    // The local SQLite archive: the file, for a fallback; the journal, for the runs not sent.
    ArchiveSettings local() const;
    ArchiveSettings localJournal() const;
    // The archive as the operator is told of it: the file, or host:port/database.
    QString place() const;
    // Why the archive cannot be opened with these settings; empty when it can.
    QString unsupported() const;
};

}  // namespace verification::archive
