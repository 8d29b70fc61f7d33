/*
 * Maps one run between its `Protocol`/`ArchivedRun` values and four tables: the `runs` row,
 * `points`, `readings` and `checks`. Point rows and check rows are written as upserts keyed on
 * (run_id, point_index) or (run_id, kind, point_index), so writing a point or check again replaces
 * its row instead of adding one. `load` reads the `runs` row first, then points in index order,
 * their readings and the checks, and fails the caller's transaction when the indices do not line
 * up. States and conclusions are stored as text keys and times as UTC text, and every statement
 * goes through the caller's `Transaction`.
 */
#include "modes/verification/archive/RunRows.h"

#include "modes/verification/archive/ArchiveEngine.h"
#include "modes/verification/archive/Transaction.h"

#include <QStringList>

namespace verification::archive::rows {

namespace {
// The point index of the checks that belong to the run rather than to one point.
constexpr int kRunWide = -1;
// The `kind` keys of the `checks` table: current has a row per point and one run-wide row for its
// skip reason, while volume and pulses have only run-wide rows.
const QString kVolume = QStringLiteral("volume");
const QString kPulses = QStringLiteral("pulses");
const QString kCurrent = QStringLiteral("current");

// Both `stateKey` and `stateOf` search this list, so a `RunState` missing from it reaches
// `Q_UNREACHABLE` in `stateKey`, and a row holding its text is refused by `load` as damaged.
const QList<std::pair<RunState, QString>> kStates{{RunState::Running, QStringLiteral("running")},
                                                  {RunState::Complete, QStringLiteral("complete")},
                                                  {RunState::Incomplete, QStringLiteral("incomplete")},
                                                  {RunState::Interrupted, QStringLiteral("interrupted")}};

// An unknown key gives nullopt, and `load` then fails the transaction.
std::optional<RunState> stateOf(const QString& key)
{
    for (const auto& [state, text] : kStates)
        if (text == key)
            return state;
    return std::nullopt;
}

// A NULL column (an `ended` that `writeOutcome` stored as unknown) gives an invalid `QDateTime`;
// stored text is UTC and is handed back in local time.
QDateTime timeOf(const QVariant& text)
{
    if (text.isNull())
        return {};
    return QDateTime::fromString(text.toString(), Qt::ISODateWithMs).toLocalTime();
}

// An absent value becomes SQL NULL, and `optionalOf` turns NULL back into nullopt.
QVariant optionalValue(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

std::optional<double> optionalOf(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// For example {1, 3, 5} becomes "1,3,5"; an empty list gives an empty string, which `pointsOf`
// turns back into an empty list because empty parts are skipped.
QString pointsText(const QList<int>& points)
{
    QStringList items;
    for (int p : points)
        items.append(QString::number(p));
    return items.join(QLatin1Char(','));
}

QList<int> pointsOf(const QString& text)
{
    QList<int> points;
    for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        points.append(item.toInt());
    return points;
}

// An absent comparison writes NULL into all three columns, so it clears values stored earlier. The
// `skipped` column is not touched here, and `writeReason` leaves the comparison columns alone, so
// a run-wide row can hold both.
void writeComparison(Transaction& t, qint64 run, const QString& kind, int index, const std::optional<Comparison>& c)
{
    t.exec(QStringLiteral("INSERT INTO checks (run_id, kind, point_index, reference, measured, permissible_pct) "
                          "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (run_id, kind, point_index) DO UPDATE SET "
                          "reference = excluded.reference, measured = excluded.measured, permissible_pct = excluded.permissible_pct"),
           {run, kind, index, c ? QVariant(c->reference) : QVariant(), c ? QVariant(c->measured) : QVariant(),
            c ? QVariant(c->permissiblePct) : QVariant()});
}

void writeReason(Transaction& t, qint64 run, const QString& kind, const QString& reason)
{
    t.exec(QStringLiteral("INSERT INTO checks (run_id, kind, point_index, skipped) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT (run_id, kind, point_index) DO UPDATE SET skipped = excluded.skipped"),
           {run, kind, kRunWide, reason});
}

// NULL in the reference column means no comparison; the three columns from `column` on must be
// reference, measured and permissible_pct, in that order.
std::optional<Comparison> comparisonOf(const QSqlQuery& q, int column)
{
    if (q.value(column).isNull())
        return std::nullopt;
    return Comparison{q.value(column).toDouble(), q.value(column + 1).toDouble(), q.value(column + 2).toDouble()};
}

// The points in index order with their readings; false for a damaged record.
bool loadPoints(Transaction& t, qint64 run, ArchivedRun& r)
{
    // Points must be numbered 0, 1, 2… without gaps: each index is compared with the count read so
    // far, so indices 0, 1, 3 fail at 3.
    std::optional<QSqlQuery> q = t.exec(QStringLiteral("SELECT point_index, flow, imitated_flow, permissible_pct, complete "
                                                       "FROM points WHERE run_id = ? ORDER BY point_index"),
                                        {run});
    while (q && q->next()) {
        if (q->value(0).toInt() != r.protocol.points.size())
            return false;
        // The readings and the current check are left empty here; the readings query and
        // `loadChecks` fill them.
        r.protocol.points.append(PointResult{q->value(1).toInt(), optionalOf(q->value(2)), q->value(3).toDouble(), {},
                                             q->value(4).toBool(), std::nullopt});
        // `takenAt` grows with `points`, so that the same index finds a point and its reading
        // times.
        r.takenAt.append(QList<QDateTime>());
    }
    // Ordering by `ord` within each point gives the readings back in the order `addReading`
    // numbered them.
    q = t.exec(QStringLiteral("SELECT point_index, value, taken_at FROM readings WHERE run_id = ? ORDER BY point_index, ord"), {run});
    while (q && q->next()) {
        const int index = q->value(0).toInt();
        // A reading whose point has no points row makes the record damaged.
        if (index < 0 || index >= r.protocol.points.size())
            return false;
        r.protocol.points[index].readings.append(q->value(1).toDouble());
        r.takenAt[index].append(timeOf(q->value(2)));
    }
    // A query that failed in this transaction also gives false.
    return !t.failed();
}

bool loadChecks(Transaction& t, qint64 run, ArchivedRun& r)
{
    std::optional<QSqlQuery> q = t.exec(
        QStringLiteral("SELECT kind, point_index, reference, measured, permissible_pct, skipped FROM checks WHERE run_id = ?"), {run});
    Protocol& p = r.protocol;
    std::optional<Comparison> pulses;
    // The rows come in no set order, so the pulses comparison is held until the loop ends and is
    // attached after the volume row, wherever that row fell.
    while (q && q->next()) {
        const QString kind = q->value(0).toString();
        const int index = q->value(1).toInt();
        const std::optional<Comparison> comparison = comparisonOf(*q, 2);
        const QString skipped = q->value(5).toString();
        // Current rows with a point index belong to that point and must name a loaded point; the
        // run-wide current row carries only the skip reason.
        if (kind == kCurrent && index != kRunWide) {
            if (index < 0 || index >= p.points.size())
                return false;
            p.points[index].current = comparison;
        } else if (kind == kCurrent) {
            p.currentSkipped = skipped;
        } else if (kind == kVolume) {
            if (comparison)
                p.volume = VolumeCheck{*comparison, std::nullopt};
            p.volumeSkipped = skipped;
        } else if (kind == kPulses) {
            pulses = comparison;
            p.pulsesSkipped = skipped;
        }
    }
    // Pulses are kept only alongside a volume comparison; rows of any other kind are ignored.
    if (p.volume)
        p.volume->pulses = pulses;
    return !t.failed();
}
}  // namespace

QString stateKey(RunState state)
{
    for (const auto& [s, text] : kStates)
        if (s == state)
            return text;
    Q_UNREACHABLE();
}

// `writeOutcome` stores NULL for `None`, and `load` matches only fit and unfit.
QString conclusionKey(Conclusion conclusion)
{
    switch (conclusion) {
    case Conclusion::None:
        return QStringLiteral("none");
    case Conclusion::Fit:
        return QStringLiteral("fit");
    case Conclusion::Unfit:
        return QStringLiteral("unfit");
    }
    Q_UNREACHABLE();
}

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Nullopt when no row has that number or the query failed.
std::optional<qint64> runId(Transaction& t, const QString& number)
{
    const std::optional<QVariant> id = t.value(QStringLiteral("SELECT id FROM runs WHERE number = ?"), {number});
    return id ? std::optional<qint64>(id->toLongLong()) : std::nullopt;
}

// Only updates, so the runs row must already exist (inserted by `begin` or `runFor`); an id with
// no row changes nothing. Values are bound in placeholder order, and `p.bench` goes into the
// `modules` column, which `load` reads back into `p.bench`.
void writeHeader(Transaction& t, qint64 run, const Protocol& p)
{
    const VerificationParameters& par = p.parameters;
    t.exec(QStringLiteral("UPDATE runs SET started = ?, modules = ?, meter_type = ?, serial_number = ?, owner = ?, "
                          "operator_name = ?, auto_circulations = ?, delay_ns = ?, settle_ms = ?, readings_per_point = ?, "
                          "period_ms = ?, volume_settle_ms = ?, check_volume = ?, planned_points = ?, incomplete_reason = ? "
                          "WHERE id = ?"),
           {timeText(p.started), p.bench, p.meterType, p.meter.serialNumber, p.meter.owner, p.meter.operatorName,
            p.autoCirculations, p.delayNs, par.settleMs, par.readings, par.periodMs, par.volumeSettleMs, par.volume,
            pointsText(par.points), p.incompleteReason, run});
}

// Upserts the point's row and its per-point current check; its readings are left as they are.
void writePoint(Transaction& t, qint64 run, int index, const PointResult& point)
{
    t.exec(QStringLiteral("INSERT INTO points (run_id, point_index, flow, imitated_flow, permissible_pct, complete) "
                          "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (run_id, point_index) DO UPDATE SET flow = excluded.flow, "
                          "imitated_flow = excluded.imitated_flow, permissible_pct = excluded.permissible_pct, "
                          "complete = excluded.complete"),
           {run, index, point.point, optionalValue(point.imitatedFlow), point.permissiblePct, point.complete});
    writeComparison(t, run, kCurrent, index, point.current);
}

// Without a volume check both the volume and the pulses rows get NULL comparisons, clearing
// whatever was stored before.
void writeVolume(Transaction& t, qint64 run, const std::optional<VolumeCheck>& volume)
{
    writeComparison(t, run, kVolume, kRunWide, volume ? std::optional<Comparison>(volume->meter) : std::nullopt);
    writeComparison(t, run, kPulses, kRunWide, volume ? volume->pulses : std::nullopt);
}

// All three run-wide reasons are written each time, empty ones included, so a reason cleared in
// the protocol is cleared in the archive.
void writeSkipped(Transaction& t, qint64 run, const Protocol& p)
{
    writeReason(t, run, kVolume, p.volumeSkipped);
    writeReason(t, run, kPulses, p.pulsesSkipped);
    writeReason(t, run, kCurrent, p.currentSkipped);
}

void writeResults(Transaction& t, qint64 run, const Protocol& p)
{
    for (int i = 0; i < p.points.size(); ++i)
        writePoint(t, run, i, p.points[i]);
    writeVolume(t, run, p.volume);
    writeSkipped(t, run, p);
}

// An invalid `ended` and a `None` conclusion are both stored as NULL.
void writeOutcome(Transaction& t, qint64 run, RunState state, const QDateTime& ended, Conclusion conclusion)
{
    t.exec(QStringLiteral("UPDATE runs SET state = ?, ended = ?, conclusion = ? WHERE id = ?"),
           {stateKey(state), ended.isValid() ? QVariant(timeText(ended)) : QVariant(),
            conclusion == Conclusion::None ? QVariant() : QVariant(conclusionKey(conclusion)), run});
}

// The first bound value, `seconds`, fills the placeholder in the dialect's time expression;
// `lease_until` is therefore counted on the database's clock. For example, with 300 the lease ends
// 300 s after this statement.
void renewLease(Transaction& t, qint64 run, int seconds)
{
    const std::optional<QSqlQuery> q =
        t.exec(QStringLiteral("UPDATE runs SET lease_until = %1 WHERE id = ? AND state = ?").arg(dialect::secondsFromNow(engineOf(t.database()))),
               {seconds, run, stateKey(RunState::Running)});
    // Only a run still marked running matches. Once `recoverInterrupted` has made it interrupted,
    // no row changes, and failing the transaction stops the caller's other statements from being
    // committed.
    if (q && q->numRowsAffected() != 1)
        t.fail(QStringLiteral("поверка отмечена прерванной: срок, на который она числилась за стендом, истек"));
}

// `ord` is the number of readings that point already has: the first gets 0, and the third gets 2.
void addReading(Transaction& t, qint64 run, int index, double value, const QDateTime& takenAt)
{
    t.exec(QStringLiteral("INSERT INTO readings (run_id, point_index, ord, value, taken_at) VALUES "
                          "(?, ?, (SELECT count(*) FROM readings WHERE run_id = ? AND point_index = ?), ?, ?)"),
           {run, index, run, index, value, timeText(takenAt)});
}

// An existing number keeps its row, bench and state as they are; either way its id is looked up
// afterwards.
std::optional<qint64> runFor(Transaction& t, const QString& number, const ArchivedRun& record)
{
    t.exec(QStringLiteral("INSERT INTO runs (number, bench, state, started) VALUES (?, ?, ?, ?) ON CONFLICT (number) DO NOTHING"),
           {number, record.bench, stateKey(record.state), timeText(record.protocol.started)});
    return runId(t, number);
}

// The child rows are deleted first, so points and readings absent from `record` disappear and
// `ord` restarts at 0 for each point.
void writeRecord(Transaction& t, qint64 run, const ArchivedRun& record)
{
    for (const QString& table : {QStringLiteral("readings"), QStringLiteral("checks"), QStringLiteral("points")})
        t.exec(QStringLiteral("DELETE FROM %1 WHERE run_id = ?").arg(table), {run});
    const Protocol& p = record.protocol;
    writeHeader(t, run, p);
    writeResults(t, run, p);
    for (int i = 0; i < p.points.size(); ++i)
        for (int r = 0; r < p.points[i].readings.size(); ++r)
            addReading(t, run, i, p.points[i].readings[r], record.takenAt.value(i).value(r));
    writeOutcome(t, run, record.state, record.ended, record.conclusion);
}

// The column indexes below follow this SELECT's column list, so a column added here must be added
// to them too. Gives nullopt when no row has this id.
std::optional<ArchivedRun> load(Transaction& t, qint64 run)
{
    std::optional<QSqlQuery> q = t.exec(
        QStringLiteral("SELECT number, bench, state, started, ended, modules, meter_type, serial_number, owner, operator_name, "
                       "auto_circulations, delay_ns, settle_ms, readings_per_point, period_ms, volume_settle_ms, check_volume, "
                       "planned_points, incomplete_reason, conclusion, previous_seal, seal FROM runs WHERE id = ?"),
        {run});
    if (!q || !q->next())
        return std::nullopt;
    ArchivedRun r;
    r.protocol.number = q->value(0).toString();
    r.bench = q->value(1).toString();
    const std::optional<RunState> state = stateOf(q->value(2).toString());
    if (!state) {
        t.fail(QStringLiteral("запись %1 повреждена: неизвестное состояние %2").arg(r.protocol.number, q->value(2).toString()));
        return std::nullopt;
    }
    r.state = *state;
    Protocol& p = r.protocol;
    p.started = timeOf(q->value(3));
    r.ended = timeOf(q->value(4));
    p.bench = q->value(5).toString();
    p.meterType = q->value(6).toString();
    p.meter = MeterIdentity{q->value(7).toString(), q->value(8).toString(), q->value(9).toString()};
    p.autoCirculations = q->value(10).toInt();
    p.delayNs = q->value(11).toDouble();
    p.parameters = VerificationParameters{q->value(12).toInt(), q->value(13).toInt(), q->value(14).toInt(),
                                          q->value(15).toInt(), q->value(16).toDouble(), pointsOf(q->value(17).toString())};
    p.incompleteReason = q->value(18).toString();
    const QString conclusion = q->value(19).toString();
    // A NULL or "none" conclusion leaves `r.conclusion` as it was.
    for (Conclusion c : {Conclusion::Fit, Conclusion::Unfit})
        if (conclusion == conclusionKey(c))
            r.conclusion = c;
    r.previousSeal = q->value(20).toString();
    r.seal = q->value(21).toString();
    // `complete` has no column of its own and is derived from the state.
    p.complete = r.state == RunState::Complete;
    if (!loadPoints(t, run, r) || !loadChecks(t, run, r)) {
        t.fail(QStringLiteral("запись %1 повреждена: ее точки или проверки не сходятся").arg(r.protocol.number));
        return std::nullopt;
    }
    return r;
}

}  // namespace verification::archive::rows
