/*
 * Registers an SQL function named lower, taking one argument, on an SQLite connection in place of
 * the built-in one. Pure ASCII text is folded byte by byte in a buffer owned by SQLite, and any
 * other text is folded through QString::toLower.
 */
#include "modes/verification/archive/UnicodeLower.h"

#include "modes/verification/archive/ArchiveSettings.h"

#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

namespace verification::archive {

namespace {

void unicodeLower(sqlite3_context* context, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const int size = sqlite3_value_bytes(argv[0]);
    // Serial numbers are mostly ASCII: those are folded byte by byte, without a QString.
    char* lower = static_cast<char*>(sqlite3_malloc(size + 1));
    if (!lower) {
        sqlite3_result_error_nomem(context);
        return;
    }
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        // A byte with the high bit set begins a multi-byte UTF-8 character, so the partly folded
        // buffer is dropped and the whole value is folded by Qt; SQLITE_TRANSIENT makes SQLite
        // copy `folded` before it is destroyed.
        if (c & 0x80) {
            sqlite3_free(lower);
            const QByteArray folded = QString::fromUtf8(text, size).toLower().toUtf8();
            sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
            return;
        }
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    // Passing sqlite3_free hands the buffer to SQLite, which frees it once it is done with the
    // result.
    sqlite3_result_text(context, lower, size, sqlite3_free);
}

}  // namespace

bool useUnicodeLower(const QSqlDatabase& db)
{
    // Connections of other drivers are left as they are and count as success.
    if (db.driverName() != ArchiveSettings::SqliteDriver)
        return true;
    const QVariant handle = db.driver()->handle();
    // The driver's handle is read as a raw sqlite3 pointer only when Qt reports it under that type
    // name; otherwise the built-in LOWER() stays.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection
           && sqlite3_create_function_v2(connection, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unicodeLower,
                                         nullptr, nullptr, nullptr)
                  == SQLITE_OK;
}

}  // namespace verification::archive
