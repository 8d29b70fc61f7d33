#include "modes/verification/archive/RunRecorder.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveEngine.h"
#include "modes/verification/archive/ArchiveLog.h"
#include "modes/verification/archive/RecordSeal.h"
#include "modes/verification/archive/RunRows.h"
#include "modes/verification/archive/Transaction.h"

#include <algorithm>

namespace verification::archive {

RunRecorder::RunRecorder(const ArchiveDatabase& archive, QString bench, QString prefix)
    : m_archive(archive), m_bench(std::move(bench)), m_prefix(std::move(prefix))
{
    // A renewal that fails is told by the next write, which fails as well.
    m_renewal.setInterval(RenewalSeconds * 1000);
    m_renewal.callOnTimeout([this] { renew(); });
}

bool RunRecorder::fail(const QString& what, const QString& why)
{
    m_error = QStringLiteral("Архив протоколов %1: не записано %2 (%3)").arg(m_archive.place(), what, why);
    return false;
}

bool RunRecorder::begin(const Protocol& header)
{
    if (m_run || !m_number.isEmpty())
        return fail(QStringLiteral("начало поверки"), QStringLiteral("поверка %1 уже начата").arg(m_number));
    if (!header.started.isValid())
        return fail(QStringLiteral("начало поверки"), QStringLiteral("не задано время начала"));
    const int year = header.started.date().year();
    Transaction t(m_archive.connection(), Transaction::Kind::Write);
    // Raised and read in one statement, under the counter row's lock: a bench writing at the same
    // moment on the server waits for this transaction and gets the next number.
    const std::optional<QVariant> sequence =
        t.value(QStringLiteral("INSERT INTO number_counters (prefix, year, last) VALUES (?, ?, 1) ON CONFLICT (prefix, year) "
                               "DO UPDATE SET last = number_counters.last + 1 RETURNING last"),
                {m_prefix, year});
    const QString number = QStringLiteral("%1%2-%3").arg(m_prefix).arg(year).arg(sequence.value_or(0).toLongLong());
    t.exec(QStringLiteral("INSERT INTO runs (number, bench, state, started) VALUES (?, ?, ?, ?)"),
           {number, m_bench, rows::stateKey(RunState::Running), rows::timeText(header.started)});
    const std::optional<qint64> run = rows::runId(t, number);
    if (run) {
        rows::writeHeader(t, *run, header);
        rows::writeResults(t, *run, header);
        rows::renewLease(t, *run, LeaseSeconds);
    }
    if (!run || !t.commit())
        return fail(QStringLiteral("начало поверки"), t.error());
    m_run = run;
    m_number = number;
    m_renewal.start();
    return true;
}

bool RunRecorder::write(const QString& what, const std::function<void(Transaction&, qint64)>& statements)
{
    if (!m_run)
        return fail(what, QStringLiteral("поверка не начата или уже окончена"));
    Transaction t(m_archive.connection(), Transaction::Kind::Write);
    rows::renewLease(t, *m_run, LeaseSeconds);
    statements(t, *m_run);
    return t.commit() || fail(what, t.error());
}

bool RunRecorder::renew()
{
    return write(QStringLiteral("продление поверки за стендом"), [](Transaction&, qint64) {});
}

bool RunRecorder::reading(int pointIndex, double value)
{
    return reading(pointIndex, value, QDateTime::currentDateTimeUtc());
}

bool RunRecorder::reading(int pointIndex, double value, const QDateTime& takenAt)
{
    return write(QStringLiteral("показание точки %1").arg(pointIndex + 1),
                 [&](Transaction& t, qint64 run) { rows::addReading(t, run, pointIndex, value, takenAt); });
}

bool RunRecorder::pointDone(int pointIndex, const PointResult& point)
{
    return write(QStringLiteral("результат точки %1").arg(pointIndex + 1),
                 [&](Transaction& t, qint64 run) { rows::writePoint(t, run, pointIndex, point); });
}

bool RunRecorder::volumeDone(const VolumeCheck& volume)
{
    return write(QStringLiteral("результат проверки объема"), [&](Transaction& t, qint64 run) { rows::writeVolume(t, run, volume); });
}

bool RunRecorder::checksSkipped(const Protocol& protocol)
{
    return write(QStringLiteral("причины непроведенных проверок"),
                 [&](Transaction& t, qint64 run) { rows::writeSkipped(t, run, protocol); });
}

bool RunRecorder::end(const Protocol& protocol)
{
    if (!protocol.number.isEmpty() && protocol.number != m_number)
        return fail(QStringLiteral("окончание поверки"), QStringLiteral("протокол № %1 не этой поверки").arg(protocol.number));
    // The number is the archive's: a protocol that does not carry it yet is given it.
    Protocol numbered = protocol;
    numbered.number = m_number;
    const bool written = write(QStringLiteral("окончание поверки"), [&](Transaction& t, qint64 run) {
        rows::writeHeader(t, run, protocol);
        rows::writeResults(t, run, protocol);
        const RunState state = protocol.complete ? RunState::Complete : RunState::Incomplete;
        rows::writeOutcome(t, run, state, QDateTime::currentDateTimeUtc(), protocol.conclusion());
        const std::optional<ArchivedRun> stored = rows::load(t, run);
        // Everything but the readings was just written: a difference is a reading the run took
        // without writing it here, and the record would not be the protocol the operator sees.
        if (stored && stored->protocol != numbered)
            t.fail(QStringLiteral("показания в архиве не совпадают с показаниями поверки"));
        sealRun(t, run);
    });
    // A sealed record is not written again.
    if (written) {
        m_run.reset();
        m_renewal.stop();
    }
    return written;
}

Recovery recoverInterrupted(const ArchiveDatabase& archive, const QString& bench)
{
    Recovery recovery;
    Transaction t(archive.connection(), Transaction::Kind::Write);
    // Taken in one statement, each row re-checked under its lock: a lease renewed at this moment
    // keeps its run.
    std::optional<QSqlQuery> q =
        t.exec(QStringLiteral("UPDATE runs SET state = ? WHERE state = ? AND (bench = ? OR lease_until < %1) RETURNING id, number")
                   .arg(dialect::secondsFromNow(engineOf(archive.connection()))),
               {rows::stateKey(RunState::Interrupted), rows::stateKey(RunState::Running), bench, 0});
    QList<std::pair<qint64, QString>> taken;
    while (q && q->next())
        taken.append({q->value(0).toLongLong(), q->value(1).toString()});
    // In the order they were begun, which RETURNING does not promise.
    std::sort(taken.begin(), taken.end());
    for (const auto& [run, number] : taken) {
        recovery.numbers.append(number);
        t.exec(QStringLiteral("UPDATE runs SET incomplete_reason = ? WHERE id = ? AND incomplete_reason = ''"), {InterruptedReason, run});
        rows::writeOutcome(t, run, RunState::Interrupted, QDateTime(), Conclusion::None);
        sealRun(t, run);
    }
    if (!t.commit()) {
        recovery.numbers.clear();
        recovery.error = QStringLiteral("Архив протоколов %1: не удалось отметить прерванные поверки (%2)")
                             .arg(archive.place(), t.error());
    } else if (!recovery.numbers.isEmpty()) {
        qCInfo(archiveLog) << "runs left running marked interrupted:" << recovery.numbers;
    }
    return recovery;
}

}  // namespace verification::archive
