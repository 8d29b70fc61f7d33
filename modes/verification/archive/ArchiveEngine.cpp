/*
 * Picks the engine from the connection's driver name and builds the SQL fragments that differ
 * between SQLite and PostgreSQL. Where a fragment contains ?, the caller binds that value.
 */
#include "modes/verification/archive/ArchiveEngine.h"

namespace verification::archive {

Engine engineOf(const QSqlDatabase& db)
{
    // Any driver other than QPSQL is treated as SQLite.
    return db.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite;
}

namespace dialect {

QString schemaStatement(Engine engine, QString statement)
{
    const bool pg = engine == Engine::Postgres;
    // Each placeholder is replaced wherever it occurs; for example, "{id}, v {real}" becomes
    // "INTEGER PRIMARY KEY, v REAL" on SQLite.
    return statement.replace(QLatin1String("{id}"), pg ? QLatin1String("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                                       : QLatin1String("INTEGER PRIMARY KEY"))
        .replace(QLatin1String("{int64}"), pg ? QLatin1String("BIGINT") : QLatin1String("INTEGER"))
        .replace(QLatin1String("{real}"), pg ? QLatin1String("DOUBLE PRECISION") : QLatin1String("REAL"));
}

QString countTables(Engine engine)
{
    return engine == Engine::Postgres
               ? QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()")
               : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
}

QString countTablesNamed(Engine engine)
{
    // Adds a name condition to the table count, so binding "schema_version" gives 1 when that
    // table exists and 0 when it does not.
    return countTables(engine) + (engine == Engine::Postgres ? QStringLiteral(" AND table_name = ?") : QStringLiteral(" AND name = ?"));
}

QString secondsFromNow(Engine engine)
{
    // The bound ? is an offset in seconds; for example, binding 60 gives the database's current
    // time plus one minute.
    return engine == Engine::Postgres ? QStringLiteral("(CAST(extract(epoch FROM clock_timestamp()) AS BIGINT) + ?)")
                                      : QStringLiteral("(CAST(strftime('%s', 'now') AS INTEGER) + ?)");
}

}  // namespace dialect
}  // namespace verification::archive
