#include "modes/verification/archive/Transaction.h"

#include "modes/verification/archive/ArchiveEngine.h"

#include <QSqlError>

namespace verification::archive {

namespace {
// The PostgreSQL advisory lock the archive's writers take in turn (any number the lab's other
// programs do not use).
constexpr qint64 kWritersLock = 0x7a7461;  // "zta"

QString beginning(Engine engine, Transaction::Kind kind)
{
    if (engine == Engine::Sqlite)
        return kind == Transaction::Kind::Write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    return kind == Transaction::Kind::Write ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

// Binds as the engines store it: PostgreSQL takes no boolean into an integer column.
QVariant stored(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QStringLiteral(""));  // a null QString would be bound as NULL; text columns hold "" for no text
    if (v.typeId() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    return v;
}
}  // namespace

Transaction::Transaction(const QSqlDatabase& db, Kind kind) : m_db(db)
{
    m_open = run(beginning(engineOf(m_db), kind));
}

void Transaction::lockWriters()
{
    if (engineOf(m_db) == Engine::Postgres)
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kWritersLock});
}

Transaction::~Transaction()
{
    if (m_open && m_db.isOpen())
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

bool Transaction::run(const QString& sql)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    fail(q.lastError().text());
    return false;
}

std::optional<QSqlQuery> Transaction::exec(const QString& sql, const QVariantList& values)
{
    if (failed())
        return std::nullopt;
    QSqlQuery q(m_db);
    // PostgreSQL streams a forward-only result row by row and loses it when the next statement
    // runs before it is read out; the archive reads a run through several at once.
    q.setForwardOnly(engineOf(m_db) == Engine::Sqlite);
    // PostgreSQL prepares no schema statement; those come without values.
    if (values.isEmpty()) {
        if (q.exec(sql))
            return q;
        fail(q.lastError().text());
        return std::nullopt;
    }
    if (!q.prepare(sql)) {
        fail(q.lastError().text());
        return std::nullopt;
    }
    for (const QVariant& v : values)
        q.addBindValue(stored(v));
    if (!q.exec()) {
        fail(q.lastError().text());
        return std::nullopt;
    }
    return q;
}

std::optional<QVariant> Transaction::value(const QString& sql, const QVariantList& values)
{
    std::optional<QSqlQuery> q = exec(sql, values);
    if (!q || !q->next())
        return std::nullopt;
    return q->value(0);
}

void Transaction::fail(const QString& error)
{
    if (m_error.isEmpty())
        m_error = error.isEmpty() ? QStringLiteral("ошибка базы данных") : error;
}

bool Transaction::commit()
{
    if (failed() || !m_open)
        return false;
    m_open = false;
    if (run(QStringLiteral("COMMIT")))
        return true;
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

}  // namespace verification::archive
