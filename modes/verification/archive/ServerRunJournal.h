#pragma once
// A run's record on the lab's server that loses nothing when the server does. Each step goes
// to the server as long as it answers; a step the server does not take because it no longer
// answers moves the run, whole and under the number the server gave it, into the local journal
// (UnsentRuns.h), where every later step goes. At the end the run is sent to the server if it
// answers again; else it waits in the journal for the next start of a run.
#include "modes/verification/RunJournal.h"
#include "modes/verification/archive/ArchiveSettings.h"
#include "modes/verification/archive/ArchivedRun.h"
#include "modes/verification/archive/RunRecorder.h"

#include <functional>
#include <memory>

namespace verification::archive {

class ArchiveDatabase;

class ServerRunJournal : public RunJournal {
public:
    // `server`: the open archive `settings` name (its Journal the local journal).
    ServerRunJournal(const ArchiveDatabase& server, ArchiveSettings settings);
    ~ServerRunJournal() override;

    bool begin(const Protocol& header) override;
    bool reading(int pointIndex, double value) override;
    bool pointDone(int pointIndex, const PointResult& point) override;
    bool volumeDone(const VolumeCheck& volume) override;
    bool end(const Protocol& protocol) override;
    const QString& error() const override { return m_error; }

    const QString& number() const override { return m_recorder.number(); }
    // The run went to the local journal.
    bool kept() const { return m_journal != nullptr; }

private:
    // `onServer` first while the server takes the run; `m_run`, already holding this step, into
    // the journal once it does not.
    bool step(const std::function<bool(RunRecorder&)>& onServer);
    bool keep();

    const ArchiveDatabase& m_server;
    const ArchiveSettings m_settings;
    const ArchiveSettings m_journalSettings;
    RunRecorder m_recorder;
    // Everything measured so far, as the server was to have it, under the recorder's number.
    ArchivedRun m_run;
    std::unique_ptr<ArchiveDatabase> m_journal;
    QString m_error;
};

}  // namespace verification::archive
