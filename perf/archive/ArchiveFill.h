#pragma once
// A lab's archive of many years: `protocols` runs of 5 points × 10 readings each, with the
// volume and current checks, over ten years in the order they were made; meters verified again
// now and then (a serial number comes back about every 2.5 runs), two dozen meter types, a few
// hundred owners, most runs fit, some unfit, a few ended early or interrupted.
//
// The bulk goes in as direct inserts in one transaction, with the columns the run recorder
// writes: through the recorder each step is its own synchronous commit, and 100 000 runs would
// take hours. The runs are not sealed (the chain check would name them all); the search, the
// reader and the recorder do not look at seals.
#include <QSqlDatabase>
#include <QString>

namespace perf {

// Fills the empty archive open on `db`; returns why it failed, empty on success.
QString fillArchive(const QSqlDatabase& db, int protocols);

}  // namespace perf
