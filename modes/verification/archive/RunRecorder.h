#pragma once
// Writes one run into the archive as it is measured, so that a program killed mid-run leaves
// every reading the window has shown. Each call is one transaction: it is on disk when the
// call returns true; on false, error() tells the operator what was not written and nothing of
// that call is kept.
//
// begin() gives the run its protocol number, <prefix><year>-<sequence>: the sequence counts
// per prefix and year, and the counter is raised and read in one statement of the transaction
// that stores the run, under the counter's lock, so two writers (benches sharing a server, too)
// never take the same number and a number is never given again. end() stores the outcome and
// seals the record (see RecordSeal.h).
//
// A run belongs to its bench by a lease on the archive's clock: each write renews it, and so does
// a timer while the run waits between writes (a settling, a long volume check), as long as the
// program's event loop runs. Another bench's program takes the run for dead only once the lease
// has run out (recoverInterrupted).
#include "modes/verification/Protocol.h"
#include "modes/verification/RunJournal.h"
#include "modes/verification/archive/ArchivedRun.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace verification::archive {

class ArchiveDatabase;
class Transaction;

class RunRecorder : public RunJournal {
public:
    // How long a run stays its bench's after the last renewal, and how often a running run renews
    // it: a few renewals may fail before another bench can take the run for dead.
    static constexpr int LeaseSeconds = 300;
    static constexpr int RenewalSeconds = 60;

    // `bench`: this bench's name in the archive; `prefix`: put before its protocol numbers.
    RunRecorder(const ArchiveDatabase& archive, QString bench, QString prefix);

    // Stores the header, the parameters and the points planned (header.points); `header.started`
    // gives the number's year.
    bool begin(const Protocol& header) override;
    // The run's number, once begun.
    const QString& number() const override { return m_number; }

    // The next reading of point `pointIndex`, taken now or at `takenAt`.
    bool reading(int pointIndex, double value) override;
    bool reading(int pointIndex, double value, const QDateTime& takenAt);
    // A point's result and its current check; its readings came through reading().
    bool pointDone(int pointIndex, const PointResult& point) override;
    bool volumeDone(const VolumeCheck& volume) override;
    // Why the volume, the pulses or the current were not checked.
    bool checksSkipped(const Protocol& protocol);
    // Renews the run's lease with nothing else written.
    bool renew();
    // Stores the final protocol's header and results and the run's state (complete or not),
    // and seals the record. Refused when the readings stored differ from the protocol's. Once
    // it succeeds, the recorder writes nothing more.
    bool end(const Protocol& protocol) override;

    const QString& error() const override { return m_error; }

private:
    bool fail(const QString& what, const QString& why);
    // Runs `statements` on the run begun and not yet ended, in one transaction.
    bool write(const QString& what, const std::function<void(Transaction&, qint64 run)>& statements);

    const ArchiveDatabase& m_archive;
    QString m_bench;
    QString m_prefix;
    std::optional<qint64> m_run;
    QString m_number;
    QString m_error;
    QTimer m_renewal;
};

// The reason an interrupted run's protocol gives.
inline const QString InterruptedReason = QStringLiteral("программа остановилась во время поверки");

// Runs whose program died: those of `bench` still marked running (this bench's program is the
// one starting) and those of any bench whose lease ran out; never a run another bench is still
// renewing. Each becomes interrupted with everything measured, and is sealed. Call once at start,
// before this bench begins a run.
struct Recovery {
    QStringList numbers;
    QString error;  // empty on success
};
Recovery recoverInterrupted(const ArchiveDatabase& archive, const QString& bench);

}  // namespace verification::archive
