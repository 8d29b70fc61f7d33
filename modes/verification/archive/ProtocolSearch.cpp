#include "modes/verification/archive/ProtocolSearch.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveLog.h"
#include "modes/verification/archive/RunRows.h"
#include "modes/verification/archive/Transaction.h"
#include "modes/verification/archive/UnicodeLower.h"

#include <QDir>
#include <QSqlError>

#include <algorithm>

namespace verification::archive {

namespace {

// The filter as SQL conditions, each bound to its value.
struct Conditions {
    QString sql;  // " WHERE ...", or empty for no condition
    QVariantList values;
};

// "%part%", with the LIKE wildcards of the part itself taken literally.
QString containsPattern(const QString& part)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : part.toLower()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

Conditions conditionsOf(const SearchFilter& f)
{
    QStringList terms;
    QVariantList values;
    // A part of a serial number has no index to seek; the serial numbers' own index is read
    // whole, and alone: as a condition beside the others, every run's row would be read. A part
    // without letters (most are digits) matches the same either case, so the serial numbers
    // are not folded for it.
    if (!f.serialPart.isEmpty()) {
        const bool caseless = f.serialPart.toLower() == f.serialPart && f.serialPart.toUpper() == f.serialPart;
        terms << (caseless ? QStringLiteral("id IN (SELECT id FROM runs WHERE serial_number LIKE ? ESCAPE '\\')")
                           : QStringLiteral("id IN (SELECT id FROM runs WHERE LOWER(serial_number) LIKE ? ESCAPE '\\')"));
        values << containsPattern(f.serialPart);
    }
    // Times are stored in UTC: the operator's local days become the UTC moments they begin.
    if (f.from.isValid()) {
        terms << QStringLiteral("started >= ?");
        values << rows::timeText(f.from.startOfDay());
    }
    if (f.to.isValid()) {
        terms << QStringLiteral("started < ?");
        values << rows::timeText(f.to.addDays(1).startOfDay());
    }
    if (!f.meterType.isEmpty()) {
        terms << QStringLiteral("meter_type = ?");
        values << f.meterType;
    }
    if (f.conclusion == Conclusion::None) {
        terms << QStringLiteral("conclusion IS NULL");
    } else if (f.conclusion) {
        terms << QStringLiteral("conclusion = ?");
        values << rows::conclusionKey(*f.conclusion);
    }
    if (terms.isEmpty())
        return {};
    return {QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND ")), values};
}

std::optional<RunState> stateOf(const QString& key)
{
    for (RunState s : {RunState::Running, RunState::Complete, RunState::Incomplete, RunState::Interrupted})
        if (rows::stateKey(s) == key)
            return s;
    return std::nullopt;
}

Conclusion conclusionOf(const QVariant& key)
{
    for (Conclusion c : {Conclusion::Fit, Conclusion::Unfit})
        if (key.toString() == rows::conclusionKey(c))
            return c;
    return Conclusion::None;
}

}  // namespace

ProtocolSearch::ProtocolSearch(const ArchiveDatabase& archive) : m_archive(archive) {}

void ProtocolSearch::fail(const QString& what, const QString& why)
{
    m_error = QStringLiteral("Архив протоколов %1: %2 (%3)").arg(m_archive.place(), what, why);
}

void ProtocolSearch::prepare(const SearchFilter& filter)
{
    m_error.clear();
    if (filter.serialPart.isEmpty() || m_unicodeLower)
        return;
    // Once is enough: the function stays with the connection.
    m_unicodeLower = useUnicodeLower(m_archive.connection());
    if (!m_unicodeLower)
        qCWarning(archiveLog) << "SQLite refused the Unicode LOWER(): serial numbers fold Latin letters only";
}

std::optional<int> ProtocolSearch::count(const SearchFilter& filter)
{
    prepare(filter);
    const Conditions where = conditionsOf(filter);
    Transaction t(m_archive.connection(), Transaction::Kind::Read);
    const std::optional<QVariant> n = t.value(QStringLiteral("SELECT count(*) FROM runs") + where.sql, where.values);
    if (!n) {
        fail(QStringLiteral("поиск протоколов не выполнен"), t.error());
        return std::nullopt;
    }
    return n->toInt();
}

std::optional<QList<ProtocolRow>> ProtocolSearch::page(const SearchFilter& filter, int first, int size)
{
    Q_ASSERT(first >= 0 && size >= 0);
    QList<ProtocolRow> rows;
    if (!select(filter, QStringLiteral(" LIMIT ? OFFSET ?"), {size, first}, [&](const ProtocolRow& r) { rows.append(r); }))
        return std::nullopt;
    return rows;
}

bool ProtocolSearch::forEach(const SearchFilter& filter, const std::function<void(const ProtocolRow&)>& visit)
{
    return select(filter, QString(), {}, visit);
}

bool ProtocolSearch::select(const SearchFilter& filter, const QString& limit, const QVariantList& limitValues,
                            const std::function<void(const ProtocolRow&)>& visit)
{
    prepare(filter);
    const Conditions where = conditionsOf(filter);
    Transaction t(m_archive.connection(), Transaction::Kind::Read);
    std::optional<QSqlQuery> q = t.exec(QStringLiteral("SELECT number, started, meter_type, serial_number, owner, operator_name, "
                                                       "conclusion, state FROM runs")
                                            + where.sql + QStringLiteral(" ORDER BY started DESC, number DESC") + limit,
                                        where.values + limitValues);
    while (q && q->next()) {
        ProtocolRow row{q->value(0).toString(),
                        QDateTime::fromString(q->value(1).toString(), Qt::ISODateWithMs).toLocalTime(),
                        q->value(2).toString(),
                        q->value(3).toString(),
                        q->value(4).toString(),
                        q->value(5).toString(),
                        conclusionOf(q->value(6))};
        const std::optional<RunState> state = stateOf(q->value(7).toString());
        if (!state) {
            t.fail(QStringLiteral("запись %1 повреждена: неизвестное состояние %2").arg(row.number, q->value(7).toString()));
            break;
        }
        row.state = *state;
        visit(row);
    }
    // next() also ends the rows when reading them fails.
    if (q && q->lastError().isValid())
        t.fail(q->lastError().text());
    if (!q || t.failed()) {
        fail(QStringLiteral("поиск протоколов не выполнен"), t.error());
        return false;
    }
    return true;
}

std::optional<QStringList> ProtocolSearch::meterTypes()
{
    m_error.clear();
    Transaction t(m_archive.connection(), Transaction::Kind::Read);
    // From one type to the next on the index, instead of reading every run's type.
    std::optional<QSqlQuery> q = t.exec(
        QStringLiteral("WITH RECURSIVE types (name) AS (SELECT MIN(meter_type) FROM runs WHERE meter_type > '' UNION ALL "
                       "SELECT (SELECT MIN(meter_type) FROM runs WHERE meter_type > name) FROM types WHERE name IS NOT NULL) "
                       "SELECT name FROM types WHERE name IS NOT NULL"));
    QStringList types;
    while (q && q->next())
        types.append(q->value(0).toString());
    if (!q) {
        fail(QStringLiteral("не прочитаны типы приборов"), t.error());
        return std::nullopt;
    }
    // Sorted here rather than by the engine, whose collation differs between SQLite and PostgreSQL.
    std::sort(types.begin(), types.end(), [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return types;
}

}  // namespace verification::archive
