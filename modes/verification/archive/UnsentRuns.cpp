/*
 * Moves runs between the local journal and the server, each move in transactions of its own.
 * keepUnsent overwrites the journal's copy of a run in one write. sendUnsent first reads every
 * ended journal run, then sends each in its own server write transaction, and deletes it from the
 * journal only after the server has committed it. A stop between those two commits leaves the run
 * in both places, and the next sendUnsent then finds it ended on the server with the same state
 * and protocol and counts it as sent.
 */
#include "modes/verification/archive/UnsentRuns.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveLog.h"
#include "modes/verification/archive/RecordSeal.h"
#include "modes/verification/archive/RunRows.h"
#include "modes/verification/archive/Transaction.h"

namespace verification::archive {

namespace {

// Child rows go before the runs row. After the first failed statement the later ones are skipped
// and nothing is committed, so the run stays in the journal and is sent again next time.
bool forget(const ArchiveDatabase& journal, const QString& number)
{
    Transaction t(journal.connection(), Transaction::Kind::Write);
    const std::optional<qint64> run = rows::runId(t, number);
    for (const QString& table : {QStringLiteral("readings"), QStringLiteral("checks"), QStringLiteral("points")})
        t.exec(QStringLiteral("DELETE FROM %1 WHERE run_id = ?").arg(table), {run.value_or(0)});
    t.exec(QStringLiteral("DELETE FROM runs WHERE number = ?"), {number});
    return t.commit();
}

// Why the server takes `record` no more; empty once it holds it, sealed.
QString send(const ArchiveDatabase& server, const QString& number, const ArchivedRun& record)
{
    Transaction t(server.connection(), Transaction::Kind::Write);
    const std::optional<qint64> run = rows::runId(t, number);
    // A run is loaded only when the server has a row for its number.
    const std::optional<ArchivedRun> stored = run ? rows::load(t, *run) : std::nullopt;
    if (!stored) {
        // This reason becomes t.error(), so the commit below fails and returns it.
        t.fail(QStringLiteral("на сервере нет ее начала"));
    } else if (stored->state != RunState::Running) {
        // Sent before, by a program that stopped before it could forget it here.
        if (stored->state == record.state && stored->protocol == record.protocol)
            return QString();
        t.fail(QStringLiteral("на сервере она уже отмечена «%1»").arg(stateText(stored->state)));
    } else {
        // The record and its seal are written in one transaction, so the server holds both or
        // neither.
        rows::writeRecord(t, *run, record);
        sealRun(t, *run);
    }
    return t.commit() ? QString() : t.error();
}

}  // namespace

bool keepUnsent(const ArchiveDatabase& journal, const QString& number, const ArchivedRun& record, QString& error)
{
    Transaction t(journal.connection(), Transaction::Kind::Write);
    if (const std::optional<qint64> run = rows::runFor(t, number, record))
        rows::writeRecord(t, *run, record);
    if (t.commit())
        return true;
    error = QStringLiteral("Локальный журнал %1: не записана поверка № %2 (%3)").arg(journal.place(), number, t.error());
    return false;
}

// The list includes runs still going, not only ended ones.
std::optional<QStringList> unsentRuns(const ArchiveDatabase& journal)
{
    Transaction t(journal.connection(), Transaction::Kind::Read);
    std::optional<QSqlQuery> q = t.exec(QStringLiteral("SELECT number FROM runs ORDER BY id"));
    QStringList numbers;
    while (q && q->next())
        numbers.append(q->value(0).toString());
    // A failed query leaves `q` empty, so the loop is skipped and none is returned instead of a
    // partial list.
    return t.failed() ? std::nullopt : std::optional<QStringList>(numbers);
}

Sending sendUnsent(const ArchiveDatabase& journal, const ArchiveDatabase& server)
{
    Sending sending;
    QList<std::pair<QString, ArchivedRun>> ended;
    {
        Transaction t(journal.connection(), Transaction::Kind::Read);
        std::optional<QSqlQuery> q =
            t.exec(QStringLiteral("SELECT id, number FROM runs WHERE state <> ? ORDER BY id"), {rows::stateKey(RunState::Running)});
        QList<std::pair<qint64, QString>> runs;
        while (q && q->next())
            runs.append({q->value(0).toLongLong(), q->value(1).toString()});
        // A run that loads as none is skipped without a reason of its own.
        for (const auto& [run, number] : runs)
            if (const std::optional<ArchivedRun> record = rows::load(t, run))
                ended.append({number, *record});
        // A read error is recorded, but the runs read before it are still sent.
        if (t.failed())
            sending.error = QStringLiteral("Локальный журнал %1 не прочитан (%2)").arg(journal.place(), t.error());
    }
    QStringList refused;
    for (const auto& [number, record] : ended) {
        const QString why = send(server, number, record);
        if (!why.isEmpty())
            refused.append(QStringLiteral("№ %1: %2").arg(number, why));
        else if (forget(journal, number))
            sending.sent.append(number);
    }
    // The refusal text replaces any read error set above.
    if (!refused.isEmpty())
        sending.error = QStringLiteral("Поверки не переданы на сервер архива протоколов %1 и остаются в локальном журнале %2: %3")
                            .arg(server.place(), journal.place(), refused.join(QStringLiteral("; ")));
    if (!sending.sent.isEmpty())
        qCInfo(archiveLog) << "runs sent to" << server.place() << ":" << sending.sent;
    return sending;
}

}  // namespace verification::archive
