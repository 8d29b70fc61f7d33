/*
 * Reads the archive over the database object's own connection, each call inside one read
 * transaction. load() fetches one run by its protocol number. verifyChain() walks every finished
 * run in seal order and checks that each seal links to the one before it and still matches its
 * record. Each call clears the previous error first.
 */
#include "modes/verification/archive/ArchiveReader.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/RecordSeal.h"
#include "modes/verification/archive/RunRows.h"
#include "modes/verification/archive/Transaction.h"


namespace verification::archive {

std::optional<ArchivedRun> ArchiveReader::load(const QString& number)
{
    m_error.clear();
    Transaction t(m_archive.connection(), Transaction::Kind::Read);
    const std::optional<qint64> run = rows::runId(t, number);
    // An unknown number gives no record and sets no error; error() is set only when the
    // transaction failed.
    std::optional<ArchivedRun> record = run ? rows::load(t, *run) : std::nullopt;
    if (t.failed())
        m_error = QStringLiteral("Архив протоколов %1: не прочитан протокол %2 (%3)")
                      .arg(m_archive.place(), number, t.error());
    return record;
}

std::optional<QStringList> ArchiveReader::verifyChain()
{
    m_error.clear();
    Transaction t(m_archive.connection(), Transaction::Kind::Read);
    struct Link {
        qint64 run;
        QString number;
        QString previousSeal;
        QString seal;
    };
    QList<Link> links;
    // Running runs are left out. Runs with a seal_order come first, in that order, because the
    // false result of IS NULL sorts first; runs without one follow, by id.
    std::optional<QSqlQuery> q = t.exec(QStringLiteral("SELECT id, number, previous_seal, seal FROM runs WHERE state <> ? "
                                                       "ORDER BY seal_order IS NULL, seal_order, id"),
                                        {rows::stateKey(RunState::Running)});
    while (q && q->next())
        links.append({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString()});
    QStringList broken;
    QString previous;
    for (const Link& link : links) {
        const std::optional<ArchivedRun> record = rows::load(t, link.run);
        if (t.failed())
            break;
        // A link is broken when it has no seal, when its stored previous seal differs from the
        // seal before it (empty for the first link), or when the seal recomputed from its record
        // differs from the stored one.
        if (link.seal.isEmpty() || link.previousSeal != previous || sealOf(link.previousSeal, *record) != link.seal)
            broken.append(link.number);
        // The walk moves on with the stored seal even after a broken link, so a later record is
        // flagged only if its own link or content is wrong.
        previous = link.seal;
    }
    // Any read failure returns no list at all rather than a partial one; an empty list means the
    // whole chain checked out.
    if (t.failed()) {
        m_error = QStringLiteral("Архив протоколов %1: проверка не выполнена (%2)").arg(m_archive.place(), t.error());
        return std::nullopt;
    }
    return broken;
}

}  // namespace verification::archive
