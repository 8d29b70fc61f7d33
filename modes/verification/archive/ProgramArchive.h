#pragma once
// The program's protocol archive. It opens at the program's start, or at the first run when it
// could not open then; opening marks the runs a killed program left running as interrupted and
// tells the operator of them, once. Each run then gets its record there, and the protocol
// windows read the records back from it.
#include "modes/verification/RunJournal.h"
#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchivedRun.h"

#include <QString>

#include <memory>
#include <optional>

namespace verification::archive {

class ProgramArchive {
public:
    // iniPath: the ZTA.ini whose [Archive] section says where the archive is.
    explicit ProgramArchive(QString iniPath) : m_iniPath(std::move(iniPath)) {}

    // Opens the archive unless it is open; false (error() says why) when it cannot be.
    bool open();
    bool isOpen() const { return m_database.isOpen(); }
    // The open archive, for the windows that search and check it, and where it lies.
    const ArchiveDatabase& database() const { return m_database; }
    const ArchiveSettings& settings() const { return m_settings; }
    // At the program's start: opens the archive, or tells the operator why it cannot be and
    // that no run starts until it can.
    void openAtStart();

    // A new run's record; none, after telling the operator why, when there is no archive to
    // write it to.
    std::unique_ptr<RunJournal> journal();
    // The record of protocol `number`; none, after telling the operator why, when it cannot be
    // read.
    std::optional<ArchivedRun> record(const QString& number);

    const QString& error() const { return m_error; }

private:
    const QString m_iniPath;
    ArchiveSettings m_settings;
    ArchiveDatabase m_database;
    QString m_error;
};

}  // namespace verification::archive
