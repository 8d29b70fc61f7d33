#pragma once
// An archive in a temporary folder, and a raw connection to its file for what another SQLite
// program would do to it; an archive of the first schema version, as the first program left it.
#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/Migrations.h"
#include "modes/verification/archive/RunRecorder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace fixture {

inline verification::archive::ArchiveSettings at(const QString& file)
{
    verification::archive::ArchiveSettings s;
    s.file = file;
    return s;
}

// Runs `statements` on `path` through a connection of its own.
inline bool writeRaw(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements)
            if (ok && !q.exec(s)) {
                qWarning() << s << q.lastError().text();
                ok = false;
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

// A version 1 archive holding one run of "Стенд 0", number 2025-7, left running after one
// reading of its first point.
inline QStringList version1WithARun(verification::archive::Engine engine)
{
    QStringList statements = verification::archive::migrations(engine).first().statements;
    statements += QStringList{
        "INSERT INTO schema_version (version) VALUES (1)",
        "INSERT INTO number_counters (prefix, year, last) VALUES ('', 2025, 7)",
        QStringLiteral("INSERT INTO runs (number, bench, state, started, serial_number, readings_per_point, planned_points) "
                       "VALUES ('2025-7', 'Стенд 0', 'running', '2025-11-30T08:00:00.000Z', 'SN-1', 4, '30')"),
        "INSERT INTO points (run_id, point_index, flow, permissible_pct) VALUES ((SELECT id FROM runs), 0, 30, 1.5)",
        "INSERT INTO readings (run_id, point_index, ord, value, taken_at) "
        "VALUES ((SELECT id FROM runs), 0, 0, 30.125, '2025-11-30T08:00:31.000Z')"};
    return statements;
}

// Opening the archive version1WithARun() made brings it to the current version with its run as
// it was: not another bench's to take, still its own bench's, and its year's numbers go on.
inline void version1RunKept(const verification::archive::ArchiveSettings& settings)
{
    using namespace verification::archive;
    ArchiveDatabase db;
    QVERIFY2(db.open(settings), qPrintable(db.error()));
    QSqlQuery version(db.connection());
    QVERIFY(version.exec(QStringLiteral("SELECT version FROM schema_version")) && version.next());
    QCOMPARE(version.value(0).toInt(), knownSchemaVersion());
    ArchiveReader reader(db);
    std::optional<ArchivedRun> run = reader.load(QStringLiteral("2025-7"));
    QVERIFY2(run, qPrintable(reader.error()));
    QCOMPARE(run->protocol.meter.serialNumber, QStringLiteral("SN-1"));
    QCOMPARE(run->protocol.points.value(0).readings, QList<double>{30.125});
    QCOMPARE(recoverInterrupted(db, QStringLiteral("Стенд 1")).numbers, QStringList());
    QCOMPARE(recoverInterrupted(db, QStringLiteral("Стенд 0")).numbers, QStringList{QStringLiteral("2025-7")});
    RunRecorder next(db, QStringLiteral("Стенд 1"), QString());
    verification::Protocol header;
    header.started = QDateTime(QDate(2025, 12, 1), QTime(10, 0));
    QVERIFY2(next.begin(header), qPrintable(next.error()));
    QCOMPARE(next.number(), QStringLiteral("2025-8"));
}

}  // namespace fixture
