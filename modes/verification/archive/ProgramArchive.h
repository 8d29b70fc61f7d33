#pragma once
// The program's protocol archive. It opens at the program's start, or at the first run when it
// could not open then; opening marks the runs a killed program left running as interrupted and
// tells the operator of them, once. Each run then gets its record there, and the protocol
// windows read the records back from it.
//
// On a lab's server, a run the server loses goes on in the local journal and is sent when a
// later run finds the server answering; with LocalFallback=1 a run the server cannot begin goes
// to the local archive instead of being refused.
#include "modes/verification/RunJournal.h"
#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchivedRun.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace verification::archive {

class ProgramArchive {
public:
    // iniPath: the ZTA.ini whose [Archive] section says where the archive is.
    explicit ProgramArchive(QString iniPath) : m_iniPath(std::move(iniPath)) {}

    // At the program's start: opens the archive, or tells the operator why it cannot be and
    // that no run starts until it can.
    void openAtStart();
    // For the windows that read the archive: true when it is open, opening it if this program
    // has begun no run yet; false (error() says why) when it is not.
    bool openToRead();
    bool isOpen() const { return m_database.isOpen(); }
    // The open archive, for the windows that search and check it, and where it lies.
    const ArchiveDatabase& database() const { return m_database; }
    const ArchiveSettings& settings() const { return m_settings; }

    // A new run's record; none, after telling the operator why, when there is no archive to
    // write it to.
    std::unique_ptr<RunJournal> journal();
    // The record of protocol `number`; none, after telling the operator why, when it cannot be
    // read.
    std::optional<ArchivedRun> record(const QString& number);
    // The numbers of the runs that wait in the local journal to be sent to the server, oldest
    // first.
    QStringList pendingRuns();

    // Why the archive is not open.
    const QString& error() const { return m_error; }

private:
    // Opens the archive, or opens again a server's connection that stopped answering; sends the
    // runs the journal keeps and marks the runs left running interrupted. Only while no run of
    // this program goes on: a run moved to the journal would be taken for a dead one.
    bool open();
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
    QString m_error;
    bool m_runBegun = false;
};

}  // namespace verification::archive
