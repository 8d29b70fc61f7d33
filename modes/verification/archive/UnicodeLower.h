#pragma once
// SQLite's own LOWER() folds only the Latin letters A-Z, PostgreSQL's every letter. Replacing
// it on an SQLite connection with Qt's Unicode one lets the same SQL find "ЗТА-7" by "зта" on
// both engines. Other drivers are left alone.
#include <QSqlDatabase>

namespace verification::archive {

// False when the connection's SQLite could not take the function (its LOWER() stays ASCII).
bool useUnicodeLower(const QSqlDatabase& db);

}  // namespace verification::archive
