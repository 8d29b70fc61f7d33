#pragma once
// The program's protocol archive. It is opened when the first run starts, which is also when
// the runs a killed program left running are marked interrupted and the operator is told of
// them, once; each run then gets its record there. On a lab's server, a run the server loses
// goes on in the local journal and is sent when a later run finds the server answering; with
// LocalFallback=1 a run the server cannot begin goes to the local archive instead of being
// refused.
#include "modes/verification/RunJournal.h"
#include "modes/verification/archive/ArchiveDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace verification::archive {

class ProgramArchive {
public:
    // iniPath: the ZTA.ini whose [Archive] section says where the archive is.
    explicit ProgramArchive(QString iniPath) : m_iniPath(std::move(iniPath)) {}

    // A new run's record; none, after telling the operator why, when there is no archive to
    // write it to.
    std::unique_ptr<RunJournal> journal();
    // The numbers of the runs that wait in the local journal to be sent to the server, oldest
    // first.
    QStringList pendingRuns();

private:
    // Why the archive is not open; empty once it is.
    QString open();
    // Marks the runs a killed program left running in `archive` interrupted and tells the operator.
    static void recover(const ArchiveDatabase& archive, const QString& bench);
    // Sends the runs the local journal keeps to the server just opened.
    void sendUnsent();
    bool openJournal();

    const QString m_iniPath;
    ArchiveSettings m_settings;
    ArchiveDatabase m_database;
    ArchiveDatabase m_journal;
    ArchiveDatabase m_fallback;
};

}  // namespace verification::archive
