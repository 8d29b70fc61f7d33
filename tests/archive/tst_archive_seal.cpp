// What the archive shows after the fact: a record changed in the file is reported by number,
// and a run whose program died is found interrupted with exactly the readings it took, while a
// run another bench keeps renewing is left to it.
#include "ArchiveFixture.h"
#include "SampleRuns.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/RecordSeal.h"
#include "modes/verification/archive/RunRecorder.h"

#include <QProcess>
#include <QSignalSpy>

using namespace verification::archive;

// Each test builds its own archive file, seals runs through RunRecorder, then changes the file
// with raw SQL or kills a writer, and checks what ArchiveReader and recoverInterrupted report.
class TestArchiveSeal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // Pre-increments, so each test gets a file of its own and sees no runs from another.
    QString newFile() { return m_dir.filePath(QStringLiteral("archive-%1.sqlite").arg(++m_files)); }

private Q_SLOTS:
    // Each row pairs a raw SQL change made after three runs are sealed with the numbers
    // verifyChain must then report; an empty change is the untouched archive.
    void changedRecordReported_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("reported");
        // Runs are recorded complete, unfit and incomplete, so they are numbered 2026-1 to 2026-3;
        // this subquery targets the middle one by its row id.
        const QString second = QStringLiteral("(SELECT id FROM runs WHERE number = '2026-2')");
        QTest::newRow("untouched") << QString() << QStringList();
        QTest::newRow("a reading") << "UPDATE readings SET value = value + 0.001 WHERE run_id = " + second
                                          + " AND point_index = 1 AND ord = 2"
                                   << QStringList{"2026-2"};
        // Removing a reading is caught as well as changing one, so the seal covers the set of
        // readings and not only their values.
        QTest::newRow("a reading removed") << "DELETE FROM readings WHERE run_id = " + second + " AND point_index = 2 AND ord = 3"
                                           << QStringList{"2026-2"};
        // The time a reading was taken is sealed along with its value.
        QTest::newRow("a reading's time") << "UPDATE readings SET taken_at = '2020-01-01T00:00:00.000Z' WHERE run_id = " + second
                                                 + " AND ord = 0 AND point_index = 0"
                                          << QStringList{"2026-2"};
        QTest::newRow("the serial number") << "UPDATE runs SET serial_number = 'SN-0043' WHERE id = " + second << QStringList{"2026-2"};
        QTest::newRow("the conclusion") << "UPDATE runs SET conclusion = 'fit' WHERE id = " + second << QStringList{"2026-2"};
        QTest::newRow("the volume check") << "UPDATE checks SET measured = 1.5 WHERE kind = 'volume' AND run_id = " + second
                                          << QStringList{"2026-2"};
        // Only 2026-1 is reported: its content no longer matches its seal, while the seal stored
        // for it, which 2026-2 links to, is unchanged.
        QTest::newRow("the first record") << "UPDATE runs SET owner = 'другой' WHERE number = '2026-1'" << QStringList{"2026-1"};
        // The record after a removed one no longer links to the record before it.
        QTest::newRow("a record removed") << "DELETE FROM runs WHERE id = " + second << QStringList{"2026-3"};
    }
    void changedRecordReported()
    {
        QFETCH(QString, change);
        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(newFile())), qPrintable(db.error()));
        verification::Protocol unfit = sample::complete();
        unfit.points[1].readings[2] = 160;
        // The order of this list fixes the numbers the data rows refer to.
        for (const verification::Protocol& p : {sample::complete(), unfit, sample::incomplete()}) {
            RunRecorder recorder(db, QStringLiteral("Стенд 1"), QString());
            QVERIFY2(sample::record(recorder, p), qPrintable(recorder.error()));
        }
        // writeRaw goes through its own connection to the file, outside the recorder and reader.
        if (!change.isEmpty())
            QVERIFY(fixture::writeRaw(db.file(), {change}));
        ArchiveReader reader(db);
        const std::optional<QStringList> broken = reader.verifyChain();
        QVERIFY2(broken, qPrintable(reader.error()));
        // QTEST compares against the "reported" column of the current row.
        QTEST(*broken, "reported");
    }

    // The seal is over the record's text, chained: the same record after another seal differs.
    void sealChainsThePreviousOne()
    {
        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(newFile())), qPrintable(db.error()));
        RunRecorder recorder(db, QStringLiteral("Стенд 1"), QString());
        QVERIFY(sample::record(recorder, sample::complete()));
        const std::optional<ArchivedRun> run = ArchiveReader(db).load(recorder.number());
        QVERIFY(run);
        // The first record of an archive has no previous seal.
        QVERIFY(run->previousSeal.isEmpty());
        // The stored seal can be recomputed from the loaded run alone, given the previous seal.
        QCOMPARE(sealOf(QString(), *run), run->seal);
        // A different previous seal gives a different seal, so the previous one is part of what is
        // sealed.
        QVERIFY(sealOf(QStringLiteral("0"), *run) != run->seal);
        // The C++ literal holds a backslash and a t, not a tab character, between SN-0042 and 17.
        QVERIFY(canonicalRecord(*run).contains("SN-0042\\t17"));
    }

    // Bench 1 has one ended run and one open run with a reading, and bench 2 has an open run;
    // recovering for bench 1 takes only its own open run and leaves bench 2's running and the
    // ended one complete.
    void interruptedRunsOfThisBenchOnly()
    {
        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(newFile())), qPrintable(db.error()));
        RunRecorder ended(db, QStringLiteral("Стенд 1"), QString());
        QVERIFY(sample::record(ended, sample::complete()));
        RunRecorder mine(db, QStringLiteral("Стенд 1"), QString());
        QVERIFY(mine.begin(sample::header()));
        QVERIFY(mine.reading(0, 30.5));
        RunRecorder another(db, QStringLiteral("Стенд 2"), QString());
        QVERIFY(another.begin(sample::header()));

        const Recovery recovery = recoverInterrupted(db, QStringLiteral("Стенд 1"));
        QVERIFY2(recovery.error.isEmpty(), qPrintable(recovery.error));
        QCOMPARE(recovery.numbers, QStringList{mine.number()});
        ArchiveReader reader(db);
        QCOMPARE(reader.load(another.number())->state, RunState::Running);
        QCOMPARE(reader.load(ended.number())->state, RunState::Complete);
        // Told once: the next start finds nothing left.
        QCOMPARE(recoverInterrupted(db, QStringLiteral("Стенд 1")).numbers, QStringList());
        // The recovered run is sealed onto the chain, which still verifies.
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void anotherBenchsRunTakenOnlyOnceItsLeaseRanOut_data()
    {
        // The value is raw SQL: "0" makes the lease already expired, "NULL" stands for a run with
        // no lease, and an empty string leaves the lease as begin set it.
        QTest::addColumn<QString>("lease");  // what lease_until is set to after the run began
        QTest::addColumn<QString>("then");   // what its bench does after that
        QTest::addColumn<bool>("taken");
        QTest::newRow("its lease running") << QString() << QString() << false;
        QTest::newRow("its lease ran out") << "0" << QString() << true;
        QTest::newRow("renewed by a reading after it ran out") << "0" << "reading" << false;
        QTest::newRow("renewed with nothing written") << "0" << "renew" << false;
        QTest::newRow("begun before leases") << "NULL" << QString() << false;
    }
    // Bench 2 begins a run and takes a reading; the lease is then rewritten, bench 2 optionally
    // writes again, and bench 1's recovery must take the run only if the lease ran out and nothing
    // renewed it since.
    void anotherBenchsRunTakenOnlyOnceItsLeaseRanOut()
    {
        QFETCH(QString, lease);
        QFETCH(QString, then);
        QFETCH(bool, taken);
        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(newFile())), qPrintable(db.error()));
        RunRecorder another(db, QStringLiteral("Стенд 2"), QString());
        QVERIFY(another.begin(sample::header()));
        QVERIFY(another.reading(0, 30.5));
        if (!lease.isEmpty())
            QVERIFY(fixture::writeRaw(db.file(), {"UPDATE runs SET lease_until = " + lease}));
        // A reading after the lease ran out renews it, as renew() does without writing anything.
        if (then == QLatin1String("reading"))
            QVERIFY2(another.reading(0, 30.25), qPrintable(another.error()));
        else if (then == QLatin1String("renew"))
            QVERIFY2(another.renew(), qPrintable(another.error()));

        const Recovery recovery = recoverInterrupted(db, QStringLiteral("Стенд 1"));
        QVERIFY2(recovery.error.isEmpty(), qPrintable(recovery.error));
        QCOMPARE(recovery.numbers, taken ? QStringList{another.number()} : QStringList());
        QCOMPARE(ArchiveReader(db).load(another.number())->state, taken ? RunState::Interrupted : RunState::Running);
        if (taken) {
            // Its bench, alive after all, writes nothing more into the sealed record.
            QVERIFY(!another.reading(0, 30.0));
            QVERIFY2(another.error().contains(QStringLiteral("поверка отмечена прерванной")), qPrintable(another.error()));
            QCOMPARE(ArchiveReader(db).verifyChain(), std::optional<QStringList>(QStringList()));
        }
    }

    // How many readings the helper takes before it is killed; the row names place 3 within the
    // first point and 6 into the second.
    void killedRunKeepsItsReadings_data()
    {
        QTest::addColumn<int>("readings");
        QTest::newRow("none") << 0;
        QTest::newRow("in the first point") << 3;
        QTest::newRow("into the second point") << 6;
    }
    // In mode "readings" the helper prints "run <number>" after begin, then takes one reading and
    // prints "reading k" per "take" line; it is killed without warning, and a fresh connection
    // must find the run interrupted with exactly the readings acknowledged.
    void killedRunKeepsItsReadings()
    {
        QFETCH(int, readings);
        const QString file = newFile();
        const QString bench = QStringLiteral("Стенд 1");
        QProcess writer;
        writer.start(QStringLiteral(ARCHIVE_WRITER), {file, bench, QStringLiteral("readings")});
        QVERIFY(writer.waitForStarted());
        // Waits up to 30 seconds per read for a whole line and returns an empty string on timeout,
        // so a silent helper fails the next comparison instead of hanging the test.
        const auto nextLine = [&writer]() -> QString {
            while (!writer.canReadLine())
                if (!writer.waitForReadyRead(30000))
                    return QString();
            return QString::fromUtf8(writer.readLine()).trimmed();
        };
        const QString begun = nextLine();
        QVERIFY2(begun.startsWith(QStringLiteral("run ")), qPrintable(begun + writer.readAllStandardError()));
        // Drops the leading "run " to keep the number.
        const QString number = begun.mid(4);
        for (int k = 0; k < readings; ++k) {
            writer.write("take\n");
            // Each reading is acknowledged before the next command, so every counted reading was
            // written before the kill.
            QCOMPARE(nextLine(), QStringLiteral("reading %1").arg(k));
        }
        writer.kill();  // SIGKILL
        QVERIFY(writer.waitForFinished());
        // CrashExit confirms the helper was killed and did not exit on its own.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        ArchiveDatabase db;
        QVERIFY2(db.open(fixture::at(file)), qPrintable(db.error()));
        // Recovering under the helper's own bench name takes its run without waiting for a lease
        // to run out.
        const Recovery recovery = recoverInterrupted(db, bench);
        QCOMPARE(recovery.numbers, QStringList{number});
        ArchiveReader reader(db);
        const std::optional<ArchivedRun> run = reader.load(number);
        QVERIFY2(run, qPrintable(reader.error()));
        QCOMPARE(run->state, RunState::Interrupted);
        QCOMPARE(stateText(run->state), QStringLiteral("прервана"));
        QCOMPARE(run->protocol.incompleteReason, InterruptedReason);
        QVERIFY(!run->protocol.complete);
        // An interrupted run carries no conclusion.
        QCOMPARE(run->conclusion, verification::Conclusion::None);
        qsizetype taken = 0;
        for (const verification::PointResult& p : run->protocol.points)
            taken += p.readings.size();
        QCOMPARE(taken, qsizetype(readings));
        const int perPoint = sample::header().parameters.readings;
        // The first point counts as complete only when at least the planned number of readings per
        // point was taken.
        QCOMPARE(run->protocol.points[0].complete, readings >= perPoint);
        // Recovery sealed the interrupted run.
        QVERIFY(!run->seal.isEmpty());
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }
};

QTEST_GUILESS_MAIN(TestArchiveSeal)
#include "tst_archive_seal.moc"
