// What the protocol archive costs the operator with a lab's years of protocols in it: opening
// the archive window (the archive opened, the meter types for the filter, the count and the
// first page), a search by part of a serial number and by a month of dates (each the count and
// the first page), one protocol loaded whole, one reading committed (synchronous, as during a
// run) and the whole archive exported to CSV.
//
//   archive_bench [protocols=100000] [rounds=7]
//
// The filled archive is kept next to the program (archive-<protocols>.sqlite) and used again by
// the next run; delete it to fill anew. Figures are medians of the rounds in milliseconds, with
// the file in the system's cache, as it is after the program has started. The last line is the
// summary.
#include "ArchiveFill.h"

#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/ProtocolListCsv.h"
#include "modes/verification/archive/ProtocolSearch.h"
#include "modes/verification/archive/RunRecorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace verification::archive;

namespace {

constexpr int kPageSize = 50;
constexpr int kCommits = 200;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

[[noreturn]] void fail(const QString& what)
{
    out() << "failed: " << what << Qt::endl;
    std::exit(1);
}

ArchiveSettings at(const QString& file)
{
    ArchiveSettings s;
    s.file = file;
    return s;
}

double msOf(const std::function<void()>& run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e6;
}

double percentile(std::vector<double> ms, double p)
{
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, size_t(p * ms.size()))];
}

double median(const std::vector<double>& ms)
{
    return percentile(ms, 0.5);
}

// Round r's figure for each of `rounds` rounds.
std::vector<double> eachRound(int rounds, const std::function<double(int)>& round)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r)
        ms.push_back(round(r));
    return ms;
}

// The archive of `protocols` runs at `file`: the one kept from an earlier run, or filled now.
void prepare(const QString& file, int protocols)
{
    {
        ArchiveDatabase kept;
        if (QFileInfo::exists(file) && kept.open(at(file))) {
            QSqlQuery q(kept.connection());
            if (q.exec(QStringLiteral("SELECT count(*) FROM runs")) && q.next() && q.value(0).toInt() == protocols) {
                out() << "archive kept from an earlier run: " << file << Qt::endl;
                return;
            }
        }
    }
    // Filled beside it and renamed when done: a fill cut short is never taken for a whole one.
    const QString part = file + QStringLiteral(".part");
    for (const QString& f : {file, part})
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(f + suffix);
    QElapsedTimer t;
    t.start();
    {
        ArchiveDatabase db;
        if (!db.open(at(part)))
            fail(db.error());
        if (const QString error = perf::fillArchive(db.connection(), protocols); !error.isEmpty())
            fail(QStringLiteral("fill: ") + error);
    }
    if (!QFile::rename(part, file))
        fail(QStringLiteral("cannot rename ") + part);
    out() << "filled " << protocols << " protocols in " << t.elapsed() / 1000.0 << " s, "
          << QFileInfo(file).size() / (1024 * 1024) << " MB" << Qt::endl;
}

// Values of the archive spread over it: serial numbers of runs at even steps, the day each of
// those runs started, numbers.
QList<QVariantList> samples(const ArchiveDatabase& db, int protocols, int rounds)
{
    QList<QVariantList> values;
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT serial_number, started, number FROM runs WHERE id = ?"));
    for (int r = 0; r < rounds; ++r) {
        q.addBindValue(1 + qint64(protocols) * (2 * r + 1) / (2 * rounds));
        if (!q.exec() || !q.next())
            fail(QStringLiteral("no sample run"));
        values.append({q.value(0), q.value(1), q.value(2)});
    }
    return values;
}

// The part of a serial number an operator types: its last five characters (in this archive,
// digits and a slash).
QString serialPart(const QString& serial)
{
    return serial.right(5);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int protocols = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 7;
    if (protocols < rounds || rounds < 1)
        fail(QStringLiteral("usage: archive_bench [protocols=100000] [rounds=7]"));
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/archive-%1.sqlite").arg(protocols);
    prepare(file, protocols);
    out() << protocols << " protocols, 5 points x 10 readings, median of " << rounds << " rounds" << Qt::endl;

    // The window opening: the archive, the types for the filter, the count and the first page.
    std::vector<double> opened, types, firstPage;
    for (int r = 0; r < rounds; ++r) {
        ArchiveDatabase db;
        opened.push_back(msOf([&] {
            if (!db.open(at(file)))
                fail(db.error());
        }));
        ProtocolSearch search(db);
        types.push_back(msOf([&] {
            if (!search.meterTypes())
                fail(search.error());
        }));
        firstPage.push_back(msOf([&] {
            if (search.count(SearchFilter()) != protocols || !search.page(SearchFilter(), 0, kPageSize))
                fail(search.error());
        }));
    }
    std::vector<double> window;
    for (int r = 0; r < rounds; ++r)
        window.push_back(opened[r] + types[r] + firstPage[r]);
    out() << "  open the archive:              " << median(opened) << " ms" << Qt::endl;
    out() << "  meter types:                   " << median(types) << " ms" << Qt::endl;
    out() << "  count + first page, no filter: " << median(firstPage) << " ms" << Qt::endl;

    ArchiveDatabase db;
    if (!db.open(at(file)))
        fail(db.error());
    const QList<QVariantList> sample = samples(db, protocols, rounds);
    ProtocolSearch search(db);
    int found = 0;
    const auto countAndFirstPage = [&](const SearchFilter& filter) {
        return msOf([&] {
            const std::optional<int> n = search.count(filter);
            if (!n || !search.page(filter, 0, kPageSize))
                fail(search.error());
            found += *n;
        });
    };

    const std::vector<double> bySerial = eachRound(rounds, [&](int r) {
        SearchFilter f;
        f.serialPart = serialPart(sample[r][0].toString());
        return countAndFirstPage(f);
    });
    out() << "  search by a serial part:       " << median(bySerial) << " ms (" << found / rounds << " found on average)"
          << Qt::endl;
    found = 0;
    const std::vector<double> byDates = eachRound(rounds, [&](int r) {
        SearchFilter f;
        f.from = QDateTime::fromString(sample[r][1].toString(), Qt::ISODateWithMs).toLocalTime().date();
        f.to = f.from.addMonths(1).addDays(-1);
        return countAndFirstPage(f);
    });
    out() << "  search by a month:             " << median(byDates) << " ms (" << found / rounds << " found on average)"
          << Qt::endl;
    found = 0;
    const std::vector<double> combined = eachRound(rounds, [&](int r) {
        SearchFilter f;
        f.serialPart = serialPart(sample[r][0].toString()).right(3);
        f.from = QDateTime::fromString(sample[r][1].toString(), Qt::ISODateWithMs).toLocalTime().date().addYears(-2);
        f.conclusion = verification::Conclusion::Fit;
        return countAndFirstPage(f);
    });
    out() << "  search by 3 characters, 2 years on, fit: " << median(combined) << " ms (" << found / rounds
          << " found on average)" << Qt::endl;

    found = 0;
    const std::vector<double> withLetters = eachRound(rounds, [&](int r) {
        SearchFilter f;
        f.serialPart = sample[r][0].toString().toLower();
        return countAndFirstPage(f);
    });
    // Two serial numbers in three have letters (Latin or Cyrillic): those are folded.
    out() << "  search by a whole serial number in lower case: " << median(withLetters) << " ms ("
          << found / rounds << " found on average)" << Qt::endl;
    found = 0;
    const std::vector<double> oneCharacter = eachRound(rounds, [&](int r) {
        SearchFilter f;
        f.serialPart = QString::number(r % 10);
        return countAndFirstPage(f);
    });
    out() << "  search by one digit:           " << median(oneCharacter) << " ms (" << found / rounds << " found on average)"
          << Qt::endl;

    ArchiveReader reader(db);
    const std::vector<double> record = eachRound(rounds, [&](int r) {
        return msOf([&] {
            const std::optional<ArchivedRun> run = reader.load(sample[r][2].toString());
            if (!run || run->protocol.points.size() != 5)
                fail(QStringLiteral("load: ") + reader.error());
        });
    });
    out() << "  load one protocol:             " << median(record) << " ms" << Qt::endl;

    // A run of its own, removed afterwards so that the kept archive stays as filled.
    std::vector<double> commits;
    {
        RunRecorder recorder(db, QStringLiteral("perf"), QStringLiteral("perf-"));
        verification::Protocol header;
        header.started = QDateTime::currentDateTime();
        header.meterType = QStringLiteral("Расходомер ДТК-1");
        header.meter.serialNumber = QStringLiteral("perf");
        header.parameters = verification::VerificationParameters{30000, 10, 1000, 10000, 1.5, {30, 75, 150, 300, 600}};
        for (int flow : header.parameters.points)
            header.points.append(verification::PointResult{flow, std::nullopt, 1.5, {}, false, std::nullopt});
        if (!recorder.begin(header))
            fail(recorder.error());
        for (int k = 0; k < kCommits; ++k)
            commits.push_back(msOf([&] {
                if (!recorder.reading(k % 5, 30.0 + k * 0.001))
                    fail(recorder.error());
            }));
        QSqlQuery remove(db.connection());
        remove.prepare(QStringLiteral("DELETE FROM runs WHERE number = ?"));
        remove.addBindValue(recorder.number());
        if (!remove.exec())
            fail(QStringLiteral("cannot remove the benchmark's run"));
    }
    out() << "  commit one reading:            " << median(commits) << " ms, 99th percentile " << percentile(commits, 0.99)
          << " ms, at most " << percentile(commits, 1.0) << " ms (" << kCommits << " readings)" << Qt::endl;

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("protocols.csv"));
    const std::vector<double> exported = eachRound(std::min(rounds, 3), [&](int) {
        return msOf([&] {
            if (const QString error = exportProtocolList(db, SearchFilter(), csv); !error.isEmpty())
                fail(error);
        });
    });
    out() << "  export the whole archive to CSV: " << median(exported) << " ms, " << QFileInfo(csv).size() / 1024 << " KB"
          << Qt::endl;

    out() << "archive protocols=" << protocols << " open_ms=" << median(window) << " search_serial_ms=" << median(bySerial)
          << " search_dates_ms=" << median(byDates) << " record_ms=" << median(record)
          << " reading_commit_ms=" << median(commits) << Qt::endl;
    return 0;
}
