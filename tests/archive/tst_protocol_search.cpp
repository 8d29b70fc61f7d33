// The archive window's search over a small archive: each filter alone and combined, wildcards
// in a serial number taken literally, local days as the operator means them, pages newest
// first, and the table exported to CSV.
#include "ArchiveFixture.h"
#include "SampleRuns.h"
#include "modes/verification/archive/ProtocolListCsv.h"
#include "modes/verification/archive/ProtocolSearch.h"
#include "modes/verification/archive/RunRecorder.h"

#include <QFile>

#include <ctime>

using namespace verification::archive;
using verification::Conclusion;
using verification::Protocol;

// These declarations let the three types be test data columns read with QFETCH and QTEST.
Q_DECLARE_METATYPE(verification::archive::SearchFilter)
Q_DECLARE_METATYPE(verification::Conclusion)
Q_DECLARE_METATYPE(verification::archive::RunState)

namespace {

// Picks which protocol protocolOf builds and which recorder calls record makes for a run.
enum class Outcome { Fit, Unfit, Incomplete, Running, Interrupted };

struct Run {
    QString serial;
    QString type;
    QDateTime started;  // local
    Outcome outcome;
};

// A QDateTime built without a time spec is local time, so its UTC value depends on the TZ set in
// initTestCase.
QDateTime local(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Recorded in this order, so numbered 2026-1 ... 2026-7 and 2025-1 (the year of its start);
// built on first use, after the test has set its time zone.
const QList<Run>& runs()
{
    // The function-local static is built on the first call, after tzset. 2026-1 and 2026-7 share a
    // start time, and kNewestFirst lists 2026-7 first, so ties are expected to put the
    // later-recorded run first.
    static const QList<Run> recorded{
        {QStringLiteral("SN-0042"), QStringLiteral("Альфа МР"), local(2026, 3, 14, 9, 26, 53), Outcome::Fit},        // 2026-1
        {QStringLiteral("sn-1042"), QStringLiteral("Бета"), local(2026, 3, 14, 23, 59, 30), Outcome::Unfit},         // 2026-2
        {QStringLiteral("AB%12"), QStringLiteral("Альфа МР"), local(2026, 3, 15, 0, 0), Outcome::Incomplete},        // 2026-3
        {QStringLiteral("AB_12"), QStringLiteral("Бета"), local(2026, 3, 13, 0, 0), Outcome::Fit},                   // 2026-4
        {QStringLiteral("ABx12"), QStringLiteral("Alpha"), local(2026, 3, 16, 12, 0), Outcome::Running},             // 2026-5
        {QStringLiteral("ЗТА-7"), QStringLiteral("Бета"), local(2026, 3, 13, 15, 0), Outcome::Interrupted},          // 2026-6
        {QStringLiteral("XY-9"), QStringLiteral("Alpha"), local(2026, 3, 14, 9, 26, 53), Outcome::Fit},              // 2026-7, started with 2026-1
        {QStringLiteral("SN-0042"), QStringLiteral("Альфа МР"), local(2025, 12, 31, 23, 59), Outcome::Fit},          // 2025-1
    };
    return recorded;
}
// Ordered by start: 2026-5 (16th 12:00), 2026-3 (15th 00:00), 2026-2 (14th 23:59:30), 2026-7 and
// 2026-1 (14th 09:26:53), 2026-6 (13th 15:00), 2026-4 (13th 00:00), and last 2025-1.
const QStringList kNewestFirst{"2026-5", "2026-3", "2026-2", "2026-7", "2026-1", "2026-6", "2026-4", "2025-1"};
// Quoted in a CSV cell, its line break a space there.
const QString kOwner = QStringLiteral("ООО \"Вода; свет\"\nцех 2");

Protocol protocolOf(const Run& run)
{
    // Incomplete runs get a partly measured protocol; Running and Interrupted runs get only the
    // header, since they are begun and never measured. The others get a complete protocol.
    Protocol p = run.outcome == Outcome::Incomplete ? sample::incomplete()
                 : run.outcome == Outcome::Running || run.outcome == Outcome::Interrupted ? sample::header()
                                                                                           : sample::complete();
    // Every reading at the imitated flow passes; one far off fails its point.
    for (verification::PointResult& point : p.points)
        if (point.complete)
            point.readings = QList<double>(point.readings.size(), *point.imitatedFlow);
    // Raising the third reading of the second point by a fifth fails that point, so this run
    // concludes Unfit. The sample protocol must have at least two points, the second with three
    // readings.
    if (run.outcome == Outcome::Unfit)
        p.points[1].readings[2] *= 1.2;
    p.started = run.started;
    p.meterType = run.type;
    p.meter = verification::MeterIdentity{run.serial, kOwner, QStringLiteral("Петров П. П.")};
    return p;
}

bool record(const ArchiveDatabase& db, const Run& run)
{
    const Protocol p = protocolOf(run);
    // The interrupted run is begun on a bench of its own. Recovering that bench then turns only
    // this run interrupted and leaves 2026-5, begun earlier on bench 1, running. The check demands
    // exactly this run's number.
    const QString bench = run.outcome == Outcome::Interrupted ? QStringLiteral("Стенд 2") : QStringLiteral("Стенд 1");
    RunRecorder recorder(db, bench, QString());
    if (run.outcome == Outcome::Running || run.outcome == Outcome::Interrupted)
        return recorder.begin(p)
               && (run.outcome == Outcome::Running || recoverInterrupted(db, bench).numbers == QStringList{recorder.number()});
    // Complete and incomplete runs are recorded in full by the shared sample helper.
    return sample::record(recorder, p);
}

const Run& runNumbered(const QString& number)
{
    // For example, "2026-3" has the section "3" after the dash, which gives runs()[2]; 2025-1 is
    // the last entry, whatever its position in numbering.
    return number == QLatin1String("2025-1") ? runs().last() : runs()[number.section(QLatin1Char('-'), 1).toInt() - 1];
}

QStringList numbersOf(const QList<ProtocolRow>& rows)
{
    QStringList numbers;
    for (const ProtocolRow& r : rows)
        numbers.append(r.number);
    return numbers;
}

// Each builder sets one field and leaves the rest at their defaults. The "none" row shows that a
// default SearchFilter restricts nothing.
SearchFilter serial(const QString& part)
{
    SearchFilter f;
    f.serialPart = part;
    return f;
}

SearchFilter days(const QDate& from, const QDate& to)
{
    SearchFilter f;
    f.from = from;
    f.to = to;
    return f;
}

SearchFilter meterType(const QString& type)
{
    SearchFilter f;
    f.meterType = type;
    return f;
}

SearchFilter concluded(Conclusion c)
{
    SearchFilter f;
    f.conclusion = c;
    return f;
}

// A CSV line back into its cells: ';' separated, "" a quote inside a quoted cell.
QStringList cellsOf(const QString& line)
{
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"') && quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
            cells.last() += line.at(++i);
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(';') && !quoted)
            cells.append(QString());
        else
            cells.last() += c;
    }
    return cells;
}

}  // namespace

class TestProtocolSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once in initTestCase and only read by the tests. The test that breaks an archive
    // opens its own.
    ArchiveDatabase m_db;

private Q_SLOTS:
    void initTestCase()
    {
        // Three hours east of UTC: a local day is not a UTC day, so a filter by UTC days fails.
        qputenv("TZ", "MSK-3");
        tzset();
        // Run 2026-3 starts at local midnight on 15 March, which is 21:00 UTC on the 14th. A
        // search by UTC days would therefore put it on the wrong day.
        QCOMPARE(runs()[2].started.toUTC(), QDateTime(QDate(2026, 3, 14), QTime(21, 0), Qt::UTC));
        QVERIFY2(m_db.open(fixture::at(m_dir.filePath(QStringLiteral("archive.sqlite")))), qPrintable(m_db.error()));
        // Recorded in list order, which is what gives each run its number.
        for (const Run& run : runs())
            QVERIFY(record(m_db, run));
    }

    void filters_data()
    {
        QTest::addColumn<SearchFilter>("filter");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("none") << SearchFilter() << kNewestFirst;
        // "SN-" finds SN-0042 twice and sn-1042, so case is ignored.
        QTest::newRow("serial, either case") << serial("SN-") << QStringList{"2026-2", "2026-1", "2025-1"};
        QTest::newRow("serial, Cyrillic, either case") << serial("зТа-") << QStringList{"2026-6"};
        QTest::newRow("serial, digits only") << serial("0042") << QStringList{"2026-1", "2025-1"};
        // Taken as a LIKE wildcard, "_1" would also match the "x1" of ABx12 and the "%1" of AB%12.
        // Only the literal underscore of AB_12 may match.
        QTest::newRow("serial, _ literal, no letters") << serial("_1") << QStringList{"2026-4"};
        QTest::newRow("serial, its middle") << serial("n-10") << QStringList{"2026-2"};
        QTest::newRow("serial, whole") << serial("ab_12") << QStringList{"2026-4"};
        QTest::newRow("serial, % literal") << serial("%") << QStringList{"2026-3"};
        QTest::newRow("serial, _ literal") << serial("b_1") << QStringList{"2026-4"};
        QTest::newRow("serial, quote stays text") << serial("' OR '1'='1") << QStringList();
        QTest::newRow("serial, absent") << serial("SN-0043") << QStringList();
        // 2026-3 starts exactly at midnight on the 15th and is included; runs on the 14th are not.
        QTest::newRow("from a day, its midnight in") << days(QDate(2026, 3, 15), QDate()) << QStringList{"2026-5", "2026-3"};
        QTest::newRow("to a day, its midnight in") << days(QDate(), QDate(2026, 3, 13)) << QStringList{"2026-6", "2026-4", "2025-1"};
        // 2026-2 at 23:59:30 is included, while 2026-3, at the next midnight, is excluded.
        QTest::newRow("one day, 23:59 in, next midnight out")
            << days(QDate(2026, 3, 14), QDate(2026, 3, 14)) << QStringList{"2026-2", "2026-7", "2026-1"};
        QTest::newRow("two days") << days(QDate(2026, 3, 13), QDate(2026, 3, 14))
                                  << QStringList{"2026-2", "2026-7", "2026-1", "2026-6", "2026-4"};
        QTest::newRow("last day of a year, 23:59") << days(QDate(2025, 12, 31), QDate(2025, 12, 31)) << QStringList{"2025-1"};
        // A range whose start is after its end finds nothing, rather than being swapped.
        QTest::newRow("from after to") << days(QDate(2026, 3, 15), QDate(2026, 3, 14)) << QStringList();
        QTest::newRow("meter type") << meterType("Бета") << QStringList{"2026-2", "2026-6", "2026-4"};
        // The type must match the whole string: "Альфа" does not find "Альфа МР".
        QTest::newRow("meter type, exactly") << meterType("Альфа") << QStringList();
        QTest::newRow("fit") << concluded(Conclusion::Fit) << QStringList{"2026-7", "2026-1", "2026-4", "2025-1"};
        QTest::newRow("unfit") << concluded(Conclusion::Unfit) << QStringList{"2026-2"};
        // Runs without a conclusion are the running, incomplete and interrupted ones.
        QTest::newRow("no conclusion") << concluded(Conclusion::None) << QStringList{"2026-5", "2026-3", "2026-6"};
        SearchFilter all = serial("sn");
        all.meterType = QStringLiteral("Альфа МР");
        all.conclusion = Conclusion::Fit;
        QTest::newRow("serial, type, conclusion") << all << QStringList{"2026-1", "2025-1"};
        all.from = QDate(2026, 1, 1);
        QTest::newRow("serial, type, conclusion, from") << all << QStringList{"2026-1"};
        SearchFilter typeAndDay = days(QDate(2026, 3, 14), QDate(2026, 3, 15));
        typeAndDay.meterType = QStringLiteral("Альфа МР");
        QTest::newRow("type and days") << typeAndDay << QStringList{"2026-3", "2026-1"};
        SearchFilter unfitAlpha = concluded(Conclusion::Unfit);
        unfitAlpha.meterType = QStringLiteral("Альфа МР");
        QTest::newRow("conclusion and type, none") << unfitAlpha << QStringList();
    }
    void filters()
    {
        QFETCH(SearchFilter, filter);
        QFETCH(QStringList, found);
        ProtocolSearch search(m_db);
        // Asking for 100 rows from offset 0 covers all eight runs, so the page is the whole
        // result, and count must agree with its size.
        const std::optional<QList<ProtocolRow>> rows = search.page(filter, 0, 100);
        QVERIFY2(rows, qPrintable(search.error()));
        QCOMPARE(numbersOf(*rows), found);
        QCOMPARE(search.count(filter), std::optional<int>(found.size()));
    }

    void pages_data()
    {
        QTest::addColumn<SearchFilter>("filter");
        // The first row's offset into the newest-first result; size is the most rows the page may
        // hold.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first") << SearchFilter() << 0 << 3 << kNewestFirst.mid(0, 3);
        QTest::newRow("second") << SearchFilter() << 3 << 3 << kNewestFirst.mid(3, 3);
        QTest::newRow("last, short") << SearchFilter() << 6 << 3 << kNewestFirst.mid(6);
        QTest::newRow("last, full") << SearchFilter() << 4 << 4 << kNewestFirst.mid(4);
        // An offset at or past the end gives an empty page, not a failure. So does a size of zero.
        QTest::newRow("just past the end") << SearchFilter() << 8 << 3 << QStringList();
        QTest::newRow("far past the end") << SearchFilter() << 1000 << 3 << QStringList();
        QTest::newRow("no rows asked") << SearchFilter() << 2 << 0 << QStringList();
        // The fit runs are 2026-7, 2026-1, 2026-4 and 2025-1, so offset 2 with size 2 gives the
        // last two.
        QTest::newRow("filtered, second") << concluded(Conclusion::Fit) << 2 << 2 << QStringList{"2026-4", "2025-1"};
    }
    void pages()
    {
        QFETCH(SearchFilter, filter);
        QFETCH(int, first);
        QFETCH(int, size);
        ProtocolSearch search(m_db);
        const std::optional<QList<ProtocolRow>> rows = search.page(filter, first, size);
        QVERIFY2(rows, qPrintable(search.error()));
        QTEST(numbersOf(*rows), "rows");
    }

    void rowCarriesTheTableColumns_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<Conclusion>("conclusion");
        QTest::addColumn<RunState>("state");
        QTest::newRow("unfit") << "2026-2" << Conclusion::Unfit << RunState::Complete;
        QTest::newRow("incomplete") << "2026-3" << Conclusion::None << RunState::Incomplete;
        QTest::newRow("running") << "2026-5" << Conclusion::None << RunState::Running;
        QTest::newRow("interrupted") << "2026-6" << Conclusion::None << RunState::Interrupted;
    }
    void rowCarriesTheTableColumns()
    {
        QFETCH(QString, number);
        ProtocolSearch search(m_db);
        const std::optional<QList<ProtocolRow>> rows = search.page(SearchFilter(), 0, 100);
        QVERIFY2(rows, qPrintable(search.error()));
        const qsizetype at = numbersOf(*rows).indexOf(number);
        QVERIFY(at >= 0);
        const ProtocolRow& row = rows->at(at);
        const Run& run = runNumbered(number);
        QCOMPARE(row.started, run.started);
        // The start must come back as local time, not UTC, so that it compares with the local
        // value recorded.
        QCOMPARE(row.started.timeSpec(), Qt::LocalTime);
        QCOMPARE(row.meterType, run.type);
        QCOMPARE(row.serialNumber, run.serial);
        QCOMPARE(row.owner, kOwner);
        QCOMPARE(row.operatorName, QStringLiteral("Петров П. П."));
        QTEST(row.conclusion, "conclusion");
        QTEST(row.state, "state");
    }

    void meterTypesPresent()
    {
        ProtocolSearch search(m_db);
        // Each stored type appears once; here Latin "Alpha" comes before the Cyrillic types.
        QCOMPARE(search.meterTypes(), std::optional<QStringList>(QStringList{"Alpha", "Альфа МР", "Бета"}));
    }

    void exportReadsBack_data()
    {
        QTest::addColumn<SearchFilter>("filter");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("everything") << SearchFilter() << kNewestFirst;
        QTest::newRow("a search") << serial("sn-") << QStringList{"2026-2", "2026-1", "2025-1"};
        QTest::newRow("nothing found") << serial("нет такого") << QStringList();
    }
    void exportReadsBack()
    {
        QFETCH(SearchFilter, filter);
        QFETCH(QStringList, numbers);
        const QString path = m_dir.filePath(QStringLiteral("list.csv"));
        const QString error = exportProtocolList(m_db, filter, path);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file must begin with the UTF-8 byte order mark, which is stripped before decoding.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // Every line ends in CRLF, including the last, so the split leaves one empty string at the
        // end.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(cellsOf(lines.takeFirst()), (QStringList{"Номер", "Дата и время", "Тип прибора", "Заводской номер", "Владелец",
                                                          "Поверитель", "Заключение", "Состояние"}));
        QCOMPARE(lines.size(), numbers.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = cellsOf(lines[i]);
            QCOMPARE(cells.size(), 8);
            QCOMPARE(cells[0], numbers[i]);
            const Run& run = runNumbered(numbers[i]);
            // The date cell must be ISO text that parses back to the recorded local start.
            QCOMPARE(QDateTime::fromString(cells[1], Qt::ISODate), run.started);
            QCOMPARE(cells[2], run.type);
            QCOMPARE(cells[3], run.serial);
            QCOMPARE(cells[4], QStringLiteral("ООО \"Вода; свет\" цех 2"));
            QCOMPARE(cells[5], QStringLiteral("Петров П. П."));
        }
        // The conclusion and state as the window words them.
        const qsizetype unfit = numbers.indexOf(QStringLiteral("2026-2"));
        // Only rows that include these runs check the worded columns. An export that finds nothing
        // has no rows, and the comparisons are skipped.
        if (unfit >= 0)
            QCOMPARE(cellsOf(lines[unfit]).mid(6), (QStringList{"Не годен", "завершена"}));
        const qsizetype running = numbers.indexOf(QStringLiteral("2026-5"));
        if (running >= 0)
            QCOMPARE(cellsOf(lines[running]).mid(6), (QStringList{"", "выполняется"}));
    }

    // A folder where the file's folder should be: no user, root included, can write there.
    void exportToAnUnwritablePlace()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path puts list.csv under a plain file, so the export must fail.
        const QString path = blocker.fileName() + QStringLiteral("/list.csv");
        const QString error = exportProtocolList(m_db, SearchFilter(), path);
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать список протоколов в файл ") + QDir::toNativeSeparators(path)),
                 qPrintable(error));
        // The failure must leave no file at the path.
        QVERIFY(!QFileInfo::exists(path));
    }

    // The search failing midway leaves the earlier export as it was and no half file.
    void failedSearchKeepsTheEarlierExport()
    {
        // The test uses its own folder and database, so renaming the table below leaves m_db and
        // the other tests untouched.
        QTemporaryDir dir;
        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(dir.filePath(QStringLiteral("archive.sqlite")))), qPrintable(db.error()));
        QVERIFY(record(db, runs()[0]));
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(exportProtocolList(db, SearchFilter(), path).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // With the runs table renamed, the search behind the export fails after the first export
        // has already written its file.
        QVERIFY(fixture::writeRaw(db.file(), {QStringLiteral("ALTER TABLE runs RENAME TO runs_gone")}));

        const QString error = exportProtocolList(db, SearchFilter(), path);
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать список протоколов в файл ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("поиск протоколов не выполнен")), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier file must be byte for byte the same.
        QCOMPARE(file.readAll(), before);
        // No other file starting with list.csv may be left next to it, such as a partly written
        // copy.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("list.csv*")}, QDir::Files), QStringList{"list.csv"});
    }
};

QTEST_GUILESS_MAIN(TestProtocolSearch)
#include "tst_protocol_search.moc"
