#pragma once
// The archive window's table as a CSV file for spreadsheet programs, in the form of the
// protocol's own CSV: ';'-separated, UTF-8 with a byte order mark, a header row of the window's
// captions, then every protocol the filter finds, newest first.
#include "modes/verification/archive/ProtocolSearch.h"

namespace verification::archive {

// Writes the file whole or not at all: a failed export leaves no part of it, and an earlier
// file of that name as it was. Returns why it failed, for the operator; empty on success.
QString exportProtocolList(const ArchiveDatabase& archive, const SearchFilter& filter, const QString& path);

}  // namespace verification::archive
