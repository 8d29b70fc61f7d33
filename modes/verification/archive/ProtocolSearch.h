#pragma once
// Finds protocols in the archive for the archive window: how many a filter finds, one page of
// them newest first, and the meter types there are to choose from. Every query is bound to its
// values (the operator's text never becomes SQL). The dates, the type and the conclusion seek
// their indexes, so their pages come as fast from 100 000 protocols as from a hundred; a part
// of a serial number may begin anywhere in it, so that search reads the serial numbers' whole
// index and its time grows with the archive (see perf/archive).
//
// The queries run on the archive's own connection, so on the thread that opened it; a window
// that searches off its own thread opens an ArchiveDatabase of its own there (WAL lets readers
// work while a run is being written).
#include "modes/verification/archive/ArchivedRun.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace verification::archive {

class ArchiveDatabase;

struct SearchFilter {
    QString serialPart;                     // any part of the serial number, case-insensitive; empty: any
    QDate from, to;                         // the run started on these days (local time), inclusive; invalid: open
    QString meterType;                      // exactly; empty: any
    std::optional<Conclusion> conclusion;   // none: any; Conclusion::None: runs without a conclusion
};

struct ProtocolRow {  // one line of the window's table
    QString number;
    QDateTime started;  // local time
    QString meterType, serialNumber, owner, operatorName;
    Conclusion conclusion = Conclusion::None;
    RunState state = RunState::Running;

    friend bool operator==(const ProtocolRow&, const ProtocolRow&) = default;
};

class ProtocolSearch {
public:
    explicit ProtocolSearch(const ArchiveDatabase& archive);

    // None on error.
    std::optional<int> count(const SearchFilter& filter);
    // Newest first (started, then number, descending); rows [first, first + size).
    std::optional<QList<ProtocolRow>> page(const SearchFilter& filter, int first, int size);
    // Every row the filter finds, newest first, one at a time: for an export that must not hold
    // the whole archive in memory. False on error.
    bool forEach(const SearchFilter& filter, const std::function<void(const ProtocolRow&)>& visit);
    // The types present, sorted; runs without a type are left out.
    std::optional<QStringList> meterTypes();

    // Why the last call failed, in the operator's words.
    const QString& error() const { return m_error; }

private:
    // Clears the last error; gives the connection the case folding a serial part needs.
    void prepare(const SearchFilter& filter);
    bool select(const SearchFilter& filter, const QString& limit, const QVariantList& limitValues,
                const std::function<void(const ProtocolRow&)>& visit);
    void fail(const QString& what, const QString& why);

    const ArchiveDatabase& m_archive;
    QString m_error;
    bool m_unicodeLower = false;  // the connection folds every letter for LOWER()
};

}  // namespace verification::archive
