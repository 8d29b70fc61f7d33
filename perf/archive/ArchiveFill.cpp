/*
 * Fills an empty archive with years of generated runs inside one SQLite transaction. Filler
 * inserts each run row through one prepared statement, with a fixed random seed so that every fill
 * is the same. The database then derives the points, readings and checks from those rows in SQL,
 * and the per-year number counters are written last so that the recorder goes on after the filled
 * numbers. fillArchive opens the transaction before the Filler exists and commits or rolls back
 * around fill().
 */
#include "ArchiveFill.h"

#include "modes/verification/archive/RunRows.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>

namespace perf {

namespace {

using verification::Conclusion;
using verification::archive::RunState;
namespace rows = verification::archive::rows;

const QDateTime kFirstRun(QDate(2016, 12, 1), QTime(8, 0), Qt::UTC);
// 3652 days in milliseconds, which is 315 532 800 000.
constexpr qint64 kTenYearsMs = 3652LL * 24 * 3600 * 1000;

// Serial numbers in the forms makers use: digits only, a Latin prefix, a Cyrillic prefix with
// a batch.
QString serialOf(int meter)
{
    // For example, meter 1 gives n = 112648 and "ZT112648", and meter 2 gives n = 120567 and
    // "УЗР-20567/02".
    const int n = (meter * 7919 + 104729) % 1000000;
    switch (meter % 3) {
    case 0:
        return QString::number(3000000 + n);
    case 1:
        return QStringLiteral("ZT%1").arg(n, 6, 10, QLatin1Char('0'));
    default:
        return QStringLiteral("УЗР-%1/%2").arg(n % 100000, 5, 10, QLatin1Char('0')).arg(meter % 97, 2, 10, QLatin1Char('0'));
    }
}

// Each run's points, readings and checks, made by the database from the runs' rows: bound one
// value at a time through Qt SQL, the 6.5 million rows would take minutes. A complete run has
// every point measured; one ended early its first (id % 5); an unfit meter reads 2.5 % high.
const QStringList kDerivedRows{
    QStringLiteral("WITH planned (i, flow) AS (VALUES (0, 30), (1, 75), (2, 150), (3, 300), (4, 600)) "
                   "INSERT INTO points (run_id, point_index, flow, imitated_flow, permissible_pct, complete) "
                   "SELECT id, i, flow, CASE WHEN measured THEN flow * (1 + (random() % 1000) / 1e6) END, 1.5, measured "
                   "FROM (SELECT id, i, flow, (state = 'complete' OR i < id % 5) AS measured FROM runs, planned) "
                   "ORDER BY id, i"),
    QStringLiteral("WITH ord (o) AS (VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9)) "
                   "INSERT INTO readings (run_id, point_index, ord, value, taken_at) "
                   "SELECT p.run_id, p.point_index, o, "
                   "p.imitated_flow * (1 + CASE WHEN r.conclusion = 'unfit' THEN 0.025 ELSE 0 END + (random() % 3000) / 1e6), "
                   "strftime('%Y-%m-%dT%H:%M:%fZ', r.started, '+' || (p.point_index * 40 + 30 + o) || ' seconds') "
                   "FROM points p JOIN runs r ON r.id = p.run_id, ord WHERE p.complete = 1 "
                   "ORDER BY p.run_id, p.point_index, o"),
    QStringLiteral("INSERT INTO checks (run_id, kind, point_index, reference, measured, permissible_pct) "
                   "SELECT run_id, 'current', point_index, 4 + point_index * 3.2, "
                   "(4 + point_index * 3.2) * (1 + (random() % 2000) / 1e6), 1.5 FROM points WHERE complete = 1 "
                   "ORDER BY run_id, point_index"),
    QStringLiteral("WITH kind (k) AS (VALUES ('volume'), ('pulses')) "
                   "INSERT INTO checks (run_id, kind, point_index, reference, measured, permissible_pct) "
                   "SELECT id, k, -1, 1.5, 1.5 * (1 + (random() % 2000) / 1e6), 1.5 FROM runs, kind WHERE state = 'complete'"),
};

class Filler {
public:
    // The fixed seed makes the states, start times and meters the same on every fill of the same
    // size.
    explicit Filler(const QSqlDatabase& db) : m_db(db), m_run(db), m_rng(17)
    {
        m_run.prepare(QStringLiteral("INSERT INTO runs (id, number, bench, state, started, ended, modules, meter_type, "
                                     "serial_number, owner, operator_name, auto_circulations, delay_ns, settle_ms, "
                                     "readings_per_point, period_ms, volume_settle_ms, check_volume, planned_points, "
                                     "incomplete_reason, conclusion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?)"));
    }

    bool fill(int protocols)
    {
        // With 100 000 protocols there are 40 000 meters, so each serial number comes back about
        // every 2.5 runs.
        const int meters = std::max(1, protocols * 2 / 5);
        // With 100 000 protocols each run is 3 155 328 ms, about 53 minutes, after the previous
        // one. It is then pushed later by up to half that step, so the runs stay in id order.
        const qint64 stepMs = kTenYearsMs / protocols;
        for (int id = 1; id <= protocols; ++id) {
            // In the order made, a few minutes to days apart.
            const QDateTime started = kFirstRun.addMSecs((id - 1) * stepMs + uniform(0, stepMs / 2));
            // uniform() includes both ends, so meters - 1 is the last meter.
            if (!addRun(id, started, int(uniform(0, meters - 1))))
                return false;
        }
        QSqlQuery q(m_db);
        // The statements run in list order: points come from the runs, and the readings and
        // current checks come from the complete points. The SQL uses SQLite's random() and
        // strftime(), so it runs only on an SQLite archive.
        for (const QString& statement : kDerivedRows)
            if (!exec(q, statement))
                return false;
        // The recorder's next number follows the filled ones.
        for (auto year = m_lastOfYear.cbegin(); year != m_lastOfYear.cend(); ++year)
            if (!exec(q, QStringLiteral("INSERT INTO number_counters (prefix, year, last) VALUES ('', %1, %2)")
                             .arg(year.key())
                             .arg(year.value())))
                return false;
        return true;
    }

    const QString& error() const { return m_error; }

private:
    // The range is closed: uniform(0, 99) yields any of 100 values.
    qint64 uniform(qint64 from, qint64 to) { return std::uniform_int_distribution<qint64>(from, to)(m_rng); }

    bool exec(QSqlQuery& q, const QString& statement = QString())
    {
        // With no statement given, the query's prepared statement is run, as for the runs insert.
        if (statement.isEmpty() ? q.exec() : q.exec(statement))
            return true;
        m_error = q.lastError().text();
        return false;
    }

    bool addRun(int id, const QDateTime& started, int meter)
    {
        // Rolls 0–1 interrupt the run (2 %), rolls 2–6 end it incomplete (5 %), and the rest
        // complete it. Completed runs with rolls 88–99 are unfit, which is 12 % of all runs.
        const int roll = int(uniform(0, 99));
        const RunState state = roll < 2 ? RunState::Interrupted : roll < 7 ? RunState::Incomplete : RunState::Complete;
        const Conclusion conclusion = state != RunState::Complete ? Conclusion::None : roll >= 88 ? Conclusion::Unfit : Conclusion::Fit;
        const int year = started.date().year();
        // The values are bound by position, so their order must match the column list prepared in
        // the constructor.
        const QVariantList values{
            id,
            QStringLiteral("%1-%2").arg(year).arg(++m_lastOfYear[year]),
            QStringLiteral("Стенд %1").arg(1 + meter % 3),
            rows::stateKey(state),
            rows::timeText(started),
            state == RunState::Interrupted ? QVariant() : QVariant(rows::timeText(started.addSecs(1800))),
            QStringLiteral("ИМР №12, УСИ №7, ИПТ №3"),
            QStringLiteral("Расходомер ДТК-%1").arg(1 + meter % 24),
            serialOf(meter),
            QStringLiteral("ООО \"Водоканал-%1\"").arg(meter % 400),
            QStringLiteral("Поверитель %1").arg(1 + id % 8),
            12,
            0.3,
            30000,
            10,
            1000,
            10000,
            1.5,
            QStringLiteral("30,75,150,300,600"),
            state == RunState::Complete ? QStringLiteral("") : QStringLiteral("нет связи с прибором"),
            conclusion == Conclusion::None ? QVariant() : QVariant(rows::conclusionKey(conclusion))};
        for (const QVariant& v : values)
            m_run.addBindValue(v);
        return exec(m_run);
    }

    QSqlDatabase m_db;
    QSqlQuery m_run;
    std::mt19937 m_rng;
    // The last run number given in each year, read when the counters are written.
    QMap<int, int> m_lastOfYear;
    QString m_error;
};

}  // namespace

QString fillArchive(const QSqlDatabase& db, int protocols)
{
    QSqlQuery begin(db);
    // BEGIN IMMEDIATE takes the write lock at once. Every insert, including the Filler's prepared
    // one, then runs in this single transaction instead of committing on its own.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return begin.lastError().text();
    Filler filler(db);
    if (!filler.fill(protocols)) {
        // An error while filling rolls back every row, so the archive is left empty and the reason
        // is returned.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return filler.error();
    }
    QSqlQuery commit(db);
    // An empty result means the commit succeeded.
    return commit.exec(QStringLiteral("COMMIT")) ? QString() : commit.lastError().text();
}

}  // namespace perf
