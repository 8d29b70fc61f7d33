#include "modes/verification/archive/Migrations.h"

namespace verification::archive {

namespace {

// Runs, their planned points, each reading as taken, and the checks, with the engine's types in
// braces (ArchiveEngine.h). Doubles are IEEE doubles, exact both ways; times are ISO 8601 UTC
// text, so they sort as text. A check's point_index is -1 for the run's own checks (the volume,
// the pulses, the reason the current was not checked).
const QStringList kVersion1{
    QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
    // The last sequence number given per prefix and year: a number is never given twice, even
    // when its run is deleted.
    QStringLiteral("CREATE TABLE number_counters (prefix TEXT NOT NULL, year INTEGER NOT NULL, "
                   "last INTEGER NOT NULL, PRIMARY KEY (prefix, year))"),
    QStringLiteral("CREATE TABLE runs ("
                   "id {id}, "
                   "number TEXT NOT NULL UNIQUE, "
                   "bench TEXT NOT NULL, "
                   "state TEXT NOT NULL CHECK (state IN ('running', 'complete', 'incomplete', 'interrupted')), "
                   "started TEXT NOT NULL, "
                   "ended TEXT, "
                   "modules TEXT NOT NULL DEFAULT '', "
                   "meter_type TEXT NOT NULL DEFAULT '', "
                   "serial_number TEXT NOT NULL DEFAULT '', "
                   "owner TEXT NOT NULL DEFAULT '', "
                   "operator_name TEXT NOT NULL DEFAULT '', "
                   "auto_circulations INTEGER NOT NULL DEFAULT 0, "
                   "delay_ns {real} NOT NULL DEFAULT 0, "
                   "settle_ms INTEGER NOT NULL DEFAULT 0, "
                   "readings_per_point INTEGER NOT NULL DEFAULT 0, "
                   "period_ms INTEGER NOT NULL DEFAULT 0, "
                   "volume_settle_ms INTEGER NOT NULL DEFAULT 0, "
                   "check_volume {real} NOT NULL DEFAULT 0, "
                   "planned_points TEXT NOT NULL DEFAULT '', "
                   "incomplete_reason TEXT NOT NULL DEFAULT '', "
                   "conclusion TEXT CHECK (conclusion IN ('fit', 'unfit')), "
                   "seal_order INTEGER UNIQUE, "
                   "previous_seal TEXT, "
                   "seal TEXT)"),
    QStringLiteral("CREATE TABLE points ("
                   "run_id {int64} NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
                   "point_index INTEGER NOT NULL, "
                   "flow INTEGER NOT NULL, "
                   "imitated_flow {real}, "
                   "permissible_pct {real} NOT NULL, "
                   "complete INTEGER NOT NULL DEFAULT 0, "
                   "PRIMARY KEY (run_id, point_index))"),
    QStringLiteral("CREATE TABLE readings ("
                   "run_id {int64} NOT NULL, "
                   "point_index INTEGER NOT NULL, "
                   "ord INTEGER NOT NULL, "
                   "value {real} NOT NULL, "
                   "taken_at TEXT NOT NULL, "
                   "PRIMARY KEY (run_id, point_index, ord), "
                   "FOREIGN KEY (run_id, point_index) REFERENCES points (run_id, point_index) ON DELETE CASCADE)"),
    QStringLiteral("CREATE TABLE checks ("
                   "run_id {int64} NOT NULL REFERENCES runs (id) ON DELETE CASCADE, "
                   "kind TEXT NOT NULL CHECK (kind IN ('volume', 'pulses', 'current')), "
                   "point_index INTEGER NOT NULL, "
                   "reference {real}, "
                   "measured {real}, "
                   "permissible_pct {real}, "
                   "skipped TEXT NOT NULL DEFAULT '', "
                   "PRIMARY KEY (run_id, kind, point_index))"),
    // The archive window searches by these, newest first.
    QStringLiteral("CREATE INDEX runs_serial_number ON runs (serial_number)"),
    QStringLiteral("CREATE INDEX runs_started ON runs (started)"),
    QStringLiteral("CREATE INDEX runs_meter_type ON runs (meter_type, started)"),
    QStringLiteral("CREATE INDEX runs_conclusion ON runs (conclusion, started)"),
    // A starting program looks for its bench's runs left running.
    QStringLiteral("CREATE INDEX runs_running ON runs (bench) WHERE state = 'running'"),
};

// A run belongs to its bench while the bench renews its lease: another bench's starting program
// takes a run for dead only once the lease has run out (seconds since 1970 on the database's
// clock; none for runs written before leases).
const QStringList kVersion2{
    QStringLiteral("ALTER TABLE runs ADD COLUMN lease_until {int64}"),
};

const QList<Migration> kSteps{{1, kVersion1}, {2, kVersion2}};

}  // namespace

QList<Migration> migrations(Engine engine)
{
    QList<Migration> steps = kSteps;
    for (Migration& step : steps)
        for (QString& statement : step.statements)
            statement = dialect::schemaStatement(engine, statement);
    return steps;
}

int knownSchemaVersion()
{
    return kSteps.last().version;
}

}  // namespace verification::archive
