/*
 * Journals a run on the archive server through a `RunRecorder`, and keeps a copy of the run in
 * memory: the header, each reading with its time, point results, the volume check and the final
 * protocol. While the server takes each step, the copy only follows along. When a step fails and
 * the server does not answer, a local journal is opened and that step and every later one store
 * the copy through `keepUnsent`. After a run that ended in the local journal, `end` opens the
 * server again and sends what was kept.
 */
#include "modes/verification/archive/ServerRunJournal.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveLog.h"
#include "modes/verification/archive/UnsentRuns.h"

namespace verification::archive {

ServerRunJournal::ServerRunJournal(const ArchiveDatabase& server, ArchiveSettings settings)
    : m_server(server),
      m_settings(std::move(settings)),
      m_journalSettings(m_settings.localJournal()),
      m_recorder(server, m_settings.bench, m_settings.prefix)
{
}

ServerRunJournal::~ServerRunJournal() = default;

// The copy starts without readings, with one empty time list per point; `reading` fills both, so
// they always hold what was taken in this run.
bool ServerRunJournal::begin(const Protocol& header)
{
    // No number without the server: a run it cannot begin does not start.
    if (!m_recorder.begin(header)) {
        m_error = m_recorder.error();
        return false;
    }
    m_run.bench = m_settings.bench;
    m_run.protocol = header;
    for (PointResult& point : m_run.protocol.points)
        point.readings.clear();
    m_run.takenAt = QList<QList<QDateTime>>(m_run.protocol.points.size());
    return true;
}

bool ServerRunJournal::reading(int pointIndex, double value)
{
    // The same time goes to the copy and to the server, so both record the reading identically.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A point not planned is refused by the server, with its reason.
    if (pointIndex >= 0 && pointIndex < m_run.protocol.points.size()) {
        m_run.protocol.points[pointIndex].readings.append(value);
        m_run.takenAt[pointIndex].append(now);
    }
    return step([&](RunRecorder& r) { return r.reading(pointIndex, value, now); });
}

bool ServerRunJournal::pointDone(int pointIndex, const PointResult& point)
{
    // The result replaces the kept point, but the readings collected through `reading` stay in
    // place of those in `point`.
    if (pointIndex >= 0 && pointIndex < m_run.protocol.points.size()) {
        PointResult& kept = m_run.protocol.points[pointIndex];
        const QList<double> taken = kept.readings;
        kept = point;
        kept.readings = taken;
    }
    return step([&](RunRecorder& r) { return r.pointDone(pointIndex, point); });
}

bool ServerRunJournal::volumeDone(const VolumeCheck& volume)
{
    m_run.protocol.volume = volume;
    return step([&](RunRecorder& r) { return r.volumeDone(volume); });
}

bool ServerRunJournal::end(const Protocol& protocol)
{
    // The copy is updated before the step, so that a step falling back to the local journal stores
    // the final state.
    m_run.protocol = protocol;
    m_run.state = protocol.complete ? RunState::Complete : RunState::Incomplete;
    m_run.ended = QDateTime::currentDateTimeUtc();
    m_run.conclusion = protocol.conclusion();
    if (!step([&](RunRecorder& r) { return r.end(protocol); }))
        return false;
    // Unsent runs are sent over a fresh connection; a failure to open it leaves them in the
    // journal and does not change the result.
    if (kept()) {
        ArchiveDatabase again;
        if (again.open(m_settings))
            sendUnsent(*m_journal, again);
    }
    return true;
}

bool ServerRunJournal::step(const std::function<bool(RunRecorder&)>& onServer)
{
    // Once `kept()` holds, the server is not tried again for this run.
    if (kept())
        return keep();
    if (onServer(m_recorder))
        return true;
    // A step refused by a server that answers is refused for the operator too.
    if (m_server.answers()) {
        m_error = m_recorder.error();
        return false;
    }
    qCInfo(archiveLog) << "server" << m_server.place() << "lost: run" << number() << "goes on in" << m_journalSettings.place();
    // The local journal is opened only here, at the first step the server loses.
    auto journal = std::make_unique<ArchiveDatabase>();
    if (!journal->open(m_journalSettings)) {
        m_error = QStringLiteral("Нет связи с сервером архива протоколов %1, и локальный журнал не открыт: %2")
                      .arg(m_server.place(), journal->error());
        return false;
    }
    m_journal = std::move(journal);
    return keep();
}

bool ServerRunJournal::keep()
{
    return keepUnsent(*m_journal, number(), m_run, m_error);
}

}  // namespace verification::archive
