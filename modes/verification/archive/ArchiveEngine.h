#pragma once
// The two engines the archive lives on and the few places their SQL differs: the column types of
// the schema, the tables a database has and the database's clock. Everything else is written
// once, in SQL both understand.
#include <QSqlDatabase>
#include <QString>

namespace verification::archive {

enum class Engine { Sqlite, Postgres };

Engine engineOf(const QSqlDatabase& db);

namespace dialect {

// Puts the engine's types into a schema statement: {id} the run's generated key, {int64} a
// 64-bit integer (a column referring to that key), {real} a double stored exactly (PostgreSQL's
// REAL is a 4-byte float).
QString schemaStatement(Engine engine, QString statement);
// Counts the tables of the archive's database (its schema, on a server).
QString countTables(Engine engine);
// Counts the tables named ? there.
QString countTablesNamed(Engine engine);
// The database's clock in whole seconds since 1970, plus ? seconds: every bench that asks gets
// the same time, whatever its own clock says.
QString secondsFromNow(Engine engine);

}  // namespace dialect
}  // namespace verification::archive
