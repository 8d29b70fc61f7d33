#pragma once
// The local journal of runs the lab's server lost mid-run: an SQLite archive of this computer
// holding each such run whole, under the number the server gave it, until the server has it.
#include "modes/verification/archive/ArchivedRun.h"

#include <QStringList>

#include <optional>

namespace verification::archive {

class ArchiveDatabase;

// Stores run `number` whole in the journal as `record`, in place of what it held of it; false
// with the reason.
bool keepUnsent(const ArchiveDatabase& journal, const QString& number, const ArchivedRun& record, QString& error);

// The numbers of the runs the journal holds, oldest first; none when it cannot be read.
std::optional<QStringList> unsentRuns(const ArchiveDatabase& journal);

struct Sending {
    QStringList sent;
    QString error;  // the runs that could not be sent and why; empty when all ended ones were
};
// Sends each ended run of the journal to the server, where it replaces the record its start left
// there and is sealed; a run sent leaves the journal. A run the server no longer holds as running
// (another bench took it for dead) stays in the journal. A run still going is not sent.
Sending sendUnsent(const ArchiveDatabase& journal, const ArchiveDatabase& server);

}  // namespace verification::archive
