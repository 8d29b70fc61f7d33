// The archive on a lab's PostgreSQL server, one the test starts and removes: the schema built
// and brought up from its first version there, runs read back exactly as written, a run left to
// the bench that renews it, the password taken from ~/.pgpass and never from ZTA.ini, a server
// that cannot be reached named to the operator, and benches writing at the same moment never
// sharing a number.
#include "../support/ScriptedDialogs.h"
#include "ArchiveFixture.h"
#include "PostgresServer.h"
#include "SampleRuns.h"
#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/Migrations.h"
#include "modes/verification/archive/ProgramArchive.h"
#include "modes/verification/archive/RunRecorder.h"
#include "modes/verification/archive/ServerRunJournal.h"
#include "modes/verification/archive/UnsentRuns.h"
#include "shell/settings/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace verification::archive;

// Registers Protocol with the meta-type system so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(verification::Protocol)

class TestArchivePostgres : public QObject {
    Q_OBJECT

    fixture::PostgresServer m_server;
    // Holds the ini files, the local archives and the journals the cases write.
    QTemporaryDir m_dir;
    // Counts databases made so far, so each newArchive() gets a fresh name: archive1, archive2 and
    // so on.
    int m_databases = 0;
    QElapsedTimer m_elapsed;

    // The archive is built from an ini file, so that the settings take the same path as in the
    // program.
    ProgramArchive archive(const ArchiveSettings& s) { return ProgramArchive(iniFor(s)); }

    // A new empty database on the server, as ZTA.ini names it.
    ArchiveSettings newArchive()
    {
        // A failed CREATE DATABASE is only logged; the case then fails when it opens the settings.
        const QString name = QStringLiteral("archive%1").arg(++m_databases);
        if (!m_server.createDatabase(name))
            qWarning() << m_server.error();
        return m_server.settings(name);
    }

    // Where this test's archive on database `name` keeps what the server lost.
    ArchiveSettings withJournal(ArchiveSettings s)
    {
        // Every journal case writes as the same bench, and the database name keeps each case's
        // journal and local file apart.
        s.bench = QStringLiteral("Стенд 1");
        s.journal = m_dir.filePath(s.database + QStringLiteral("-unsent.sqlite"));
        s.file = m_dir.filePath(s.database + QStringLiteral("-local.sqlite"));
        return s;
    }

    QString iniFor(const ArchiveSettings& s)
    {
        // Each field is written with its own key, and LocalFallback becomes 1 or 0; no password
        // key is written, so a server login can only take the password from .pgpass.
        const QString path = m_dir.filePath(s.database + QStringLiteral(".ini"));
        settings::IniFile ini(path);
        const QString section = QStringLiteral("Archive");
        ini.writeString(section, QStringLiteral("Driver"), s.driver);
        ini.writeString(section, QStringLiteral("Host"), s.host);
        ini.writeString(section, QStringLiteral("Port"), QString::number(s.port));
        ini.writeString(section, QStringLiteral("Database"), s.database);
        ini.writeString(section, QStringLiteral("User"), s.user);
        ini.writeString(section, QStringLiteral("Bench"), s.bench);
        ini.writeString(section, QStringLiteral("Journal"), s.journal);
        ini.writeString(section, QStringLiteral("File"), s.file);
        ini.writeString(section, QStringLiteral("LocalFallback"), s.localFallback ? QStringLiteral("1") : QStringLiteral("0"));
        return path;
    }

private Q_SLOTS:
    // start() makes a whole cluster, so it runs once for all cases, and its duration is logged.
    void initTestCase()
    {
        m_elapsed.start();
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        qInfo("server made and started in %lld ms", m_elapsed.elapsed());
        // libpq looks for ~/.pgpass in $HOME; the writer programs inherit it.
        qputenv("HOME", QFile::encodeName(m_server.home()));
    }

    void cleanupTestCase() { qInfo("all cases in %lld ms", m_elapsed.elapsed()); }

    void settingsNameTheServer()
    {
        // The settings are written to an ini file and read back, so the test checks what
        // ArchiveSettings::read makes of the server keys.
        const ArchiveSettings s = m_server.settings(QStringLiteral("lab"));
        const ArchiveSettings read = ArchiveSettings::read(settings::IniFile(iniFor(s)));
        QVERIFY(read.onServer());
        // place() has the form host:port/database.
        QCOMPARE(read.place(), QStringLiteral("127.0.0.1:%1/lab").arg(m_server.port()));
        QCOMPARE(read.user, fixture::PostgresServer::User);
        QVERIFY(read.unsupported().isEmpty());
    }

    void schemaBuiltWithDoublesKeptExactly_data()
    {
        QTest::addColumn<verification::Protocol>("protocol");
        QTest::newRow("complete, every check") << sample::complete();
        QTest::newRow("ended early, checks skipped") << sample::incomplete();
    }
    // Each row gets its own database, so the first run recorded with prefix "Л-" must receive the
    // first number of its year.
    void schemaBuiltWithDoublesKeptExactly()
    {
        QFETCH(verification::Protocol, protocol);
        const ArchiveSettings s = newArchive();
        ArchiveDatabase db;
        QVERIFY2(db.open(s), qPrintable(db.error()));
        QCOMPARE(db.place(), s.place());
        QSqlQuery version(db.connection());
        QVERIFY(version.exec(QStringLiteral("SELECT version FROM schema_version")) && version.next());
        QCOMPARE(version.value(0).toInt(), knownSchemaVersion());

        RunRecorder recorder(db, QStringLiteral("Стенд 1"), QStringLiteral("Л-"));
        QVERIFY2(sample::record(recorder, protocol), qPrintable(recorder.error()));
        QCOMPARE(recorder.number(), QStringLiteral("Л-2026-1"));
        // A second connection reads the run back, so equality with the protocol written shows what
        // the server stored, not what one connection remembered.
        ArchiveDatabase again;
        QVERIFY2(again.open(s), qPrintable(again.error()));
        ArchiveReader reader(again);
        const std::optional<ArchivedRun> run = reader.load(recorder.number());
        QVERIFY2(run, qPrintable(reader.error()));
        protocol.number = recorder.number();
        QVERIFY(run->protocol == protocol);
        QCOMPARE(run->bench, QStringLiteral("Стенд 1"));
        // The chain check must return an engaged but empty list.
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void version1ArchiveMigratedWithItsRuns()
    {
        const ArchiveSettings s = newArchive();
        // The same version 1 statements as the SQLite case, in their PostgreSQL form, run straight
        // on the server before the archive first opens the database.
        QVERIFY2(m_server.execute(s.database, fixture::version1WithARun(Engine::Postgres)), qPrintable(m_server.error()));
        fixture::version1RunKept(s);
    }

    void anotherBenchsRunTakenOnlyOnceItsLeaseRanOut()
    {
        const ArchiveSettings s = newArchive();
        ArchiveDatabase first;
        ArchiveDatabase second;
        // Two connections to one database stand for two benches.
        QVERIFY2(first.open(s), qPrintable(first.error()));
        QVERIFY2(second.open(s), qPrintable(second.error()));
        RunRecorder running(second, QStringLiteral("Стенд 2"), QString());
        QVERIFY2(running.begin(sample::header()), qPrintable(running.error()));
        // While the run of "Стенд 2" holds a live lease, "Стенд 1" must not recover it.
        QCOMPARE(recoverInterrupted(first, QStringLiteral("Стенд 1")).numbers, QStringList());
        QVERIFY2(running.reading(0, 30.5), qPrintable(running.error()));

        // Moves every lease back by LeaseSeconds + 1, so the run's lease has run out by at least
        // one second without the test waiting.
        QVERIFY(m_server.execute(s.database, {QStringLiteral("UPDATE runs SET lease_until = lease_until - %1").arg(RunRecorder::LeaseSeconds + 1)}));
        // Once the lease is out, the other bench takes the run as interrupted.
        QCOMPARE(recoverInterrupted(first, QStringLiteral("Стенд 1")).numbers, QStringList{running.number()});
        // The bench that lost the run can no longer write to it: the reading is refused with a
        // message, and only the reading taken before, 30.5, stays.
        QVERIFY(!running.reading(0, 30.25));
        QVERIFY2(running.error().contains(QStringLiteral("поверка отмечена прерванной")), qPrintable(running.error()));
        ArchiveReader reader(first);
        QCOMPARE(reader.load(running.number())->protocol.points[0].readings, QList<double>{30.5});
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void serverLostMidRunLosesNothing_data()
    {
        QTest::addColumn<bool>("backBeforeTheEnd");
        QTest::newRow("back before the run ends") << true;
        QTest::newRow("back after, sent at the next run's start") << false;
    }
    // The server is stopped just before the second point's readings, so everything from then on
    // can go only to the journal.
    void serverLostMidRunLosesNothing()
    {
        QFETCH(bool, backBeforeTheEnd);
        const ArchiveSettings s = withJournal(newArchive());
        verification::Protocol p = sample::complete();
        test::ScriptedDialogs dialogs;
        QString number;
        {
            ArchiveDatabase server;
            QVERIFY2(server.open(s), qPrintable(server.error()));
            ServerRunJournal run(server, s);
            QVERIFY2(run.begin(sample::started(p)), qPrintable(run.error()));
            number = run.number();
            for (int i = 0; i < p.points.size(); ++i) {
                if (i == 1)
                    QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
                for (double v : p.points[i].readings)
                    QVERIFY2(run.reading(i, v), qPrintable(run.error()));
                QVERIFY2(run.pointDone(i, p.points[i]), qPrintable(run.error()));
            }
            QVERIFY2(run.volumeDone(*p.volume), qPrintable(run.error()));
            // After the server was lost, kept() must be true and the run must be listed as pending
            // by a fresh ProgramArchive on the same journal.
            QVERIFY(run.kept());
            QCOMPARE(archive(s).pendingRuns(), QStringList{number});
            // In the first row the server returns before end(), so end() itself has the chance to
            // send the run.
            if (backBeforeTheEnd)
                QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
            QVERIFY2(run.end(p), qPrintable(run.error()));
        }
        // In the second row the run is still pending after its objects are gone; journal() on a
        // new ProgramArchive, after the restart, is what must send it.
        if (!backBeforeTheEnd) {
            QCOMPARE(archive(s).pendingRuns(), QStringList{number});
            QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
            ProgramArchive next = archive(s);
            QVERIFY(next.journal());
        }
        // Either way nothing stays pending and no dialog was shown, and the server holds the run
        // as complete, equal to the protocol.
        QCOMPARE(archive(s).pendingRuns(), QStringList());
        QCOMPARE(dialogs.messages, QStringList());

        ArchiveDatabase db;
        QVERIFY2(db.open(s), qPrintable(db.error()));
        ArchiveReader reader(db);
        const std::optional<ArchivedRun> run = reader.load(number);
        QVERIFY2(run, qPrintable(reader.error()));
        QCOMPARE(run->state, RunState::Complete);
        p.number = number;
        QVERIFY(run->protocol == p);
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    // The scope ends without end(), as if the program had died, leaving in the journal one reading
    // the server never received.
    void runLeftInTheJournalByAKilledProgramSentInterrupted()
    {
        const ArchiveSettings s = withJournal(newArchive());
        QString number;
        {
            // A program that lost the server after one reading, took one more and died.
            ArchiveDatabase server;
            QVERIFY2(server.open(s), qPrintable(server.error()));
            ServerRunJournal run(server, s);
            QVERIFY2(run.begin(sample::started(sample::complete())), qPrintable(run.error()));
            number = run.number();
            QVERIFY2(run.reading(0, 30.5), qPrintable(run.error()));
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
            QVERIFY2(run.reading(0, 30.25), qPrintable(run.error()));
            QVERIFY(run.kept());
        }
        QVERIFY2(m_server.restart(), qPrintable(m_server.error()));
        test::ScriptedDialogs dialogs;
        // journal() on the next program must send the left run, mark it interrupted and tell the
        // operator once with its number.
        ProgramArchive next = archive(s);
        QVERIFY(next.journal());
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Поверки, прерванные остановкой программы: № %1. Измеренное "
                                                              "до остановки сохранено в архиве, их протоколы отмечены «прервана».")
                                                   .arg(number)});
        QCOMPARE(next.pendingRuns(), QStringList());
        ArchiveDatabase db;
        QVERIFY2(db.open(s), qPrintable(db.error()));
        ArchiveReader reader(db);
        const std::optional<ArchivedRun> run = reader.load(number);
        QVERIFY2(run, qPrintable(reader.error()));
        QCOMPARE(run->state, RunState::Interrupted);
        // Both readings are on the server: 30.5 written directly and 30.25 sent from the journal.
        QCOMPARE(run->protocol.points[0].readings, (QList<double>{30.5, 30.25}));
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void serverUnreachableAtTheStart_data()
    {
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("told");
        // Each message is two lines joined by \r; %1 is the server's place and %2 the local file,
        // filled in by the test.
        QTest::newRow("refused") << false << QStringLiteral("Поверка не начата: архив протоколов не открыт.\rНет связи с сервером архива протоколов %1:");
        QTest::newRow("LocalFallback=1: to the local archive")
            << true << QStringLiteral("Поверка записывается в локальный архив протоколов %2: сервер недоступен.\rНет связи с сервером архива протоколов %1:");
    }
    void serverUnreachableAtTheStart()
    {
        QFETCH(bool, fallback);
        QFETCH(QString, told);
        ArchiveSettings s = withJournal(m_server.settings(QStringLiteral("unreachable")));
        // The port after the server's own is used as one where no server is expected.
        s.port = m_server.port() + 1;
        s.localFallback = fallback;
        test::ScriptedDialogs dialogs;
        ProgramArchive program = archive(s);
        std::unique_ptr<verification::RunJournal> journal = program.journal();
        // journal() must return a journal only when LocalFallback is set, and either way show one
        // message.
        QCOMPARE(bool(journal), fallback);
        QCOMPARE(dialogs.messages.size(), 1);
        const QString start = told.arg(s.place(), QDir::toNativeSeparators(s.file));
        QVERIFY2(dialogs.messages.first().startsWith(start), qPrintable(dialogs.messages.first()));
        if (!fallback)
            return;
        // With the fallback, the run goes into the local SQLite file of s.local() under the first
        // number, 2026-1.
        QVERIFY2(journal->begin(sample::started(sample::complete())), qPrintable(journal->error()));
        ArchiveDatabase local;
        QVERIFY2(local.open(s.local()), qPrintable(local.error()));
        QVERIFY(ArchiveReader(local).load(QStringLiteral("2026-1")));
    }

    void unreachableArchiveNamesTheServer_data()
    {
        QTest::addColumn<QString>("home");      // where ~/.pgpass is looked for
        QTest::addColumn<int>("portShift");     // from the server's port
        QTest::addColumn<QString>("database");  // empty: a new one
        QTest::addColumn<QString>("reason");
        // m_dir has no .pgpass, so libpq finds no password; an empty home keeps the server's HOME.
        QTest::newRow("no ~/.pgpass") << m_dir.path() << 0 << QString() << QStringLiteral("no password supplied");
        QTest::newRow("no server at the port") << QString() << 1 << QString() << QStringLiteral("Connection refused");
        QTest::newRow("no such database") << QString() << 0 << QStringLiteral("absent") << QStringLiteral("absent");
    }
    // Each row breaks one part of the connection: the password, the port or the database.
    void unreachableArchiveNamesTheServer()
    {
        QFETCH(QString, home);
        QFETCH(int, portShift);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        ArchiveSettings s = database.isEmpty() ? newArchive() : m_server.settings(database);
        s.port += portShift;
        if (!home.isEmpty())
            qputenv("HOME", QFile::encodeName(home));
        ArchiveDatabase db;
        const bool opened = db.open(s);
        // HOME is restored right after open() and before any check, so that a failing check cannot
        // leave the wrong HOME to the later cases.
        qputenv("HOME", QFile::encodeName(m_server.home()));
        QVERIFY(!opened);
        QVERIFY(!db.isOpen());
        // The error must name the server's place first and then contain the driver's reason.
        QVERIFY2(db.error().startsWith(QStringLiteral("Нет связи с сервером архива протоколов %1:").arg(s.place())), qPrintable(db.error()));
        QVERIFY2(db.error().contains(reason), qPrintable(db.error()));
    }

    void benchesWritingAtOnceNeverShareANumber()
    {
        // Both writer processes read the same ini file, and through the inherited HOME they use
        // the same .pgpass.
        const QString ini = iniFor(newArchive());
        const int runs = 20;
        QList<QProcess*> writers;
        for (int i = 0; i < 2; ++i) {
            auto* writer = new QProcess(this);
            // ARCHIVE_WRITER is the path of the writer program, given at build time; each writer
            // records `runs` complete runs for its own bench.
            writer->start(QStringLiteral(ARCHIVE_WRITER), {ini, QStringLiteral("Стенд %1").arg(i), QStringLiteral("runs"), QString::number(runs)});
            writers.append(writer);
        }
        for (QProcess* writer : writers)
            writer->waitForFinished(120000);
        QStringList numbers;
        for (QProcess* writer : writers) {
            QCOMPARE(writer->state(), QProcess::NotRunning);
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
            numbers += QString::fromUtf8(writer->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            delete writer;
        }
        // 40 runs taken from one counter must give exactly 2026-1 to 2026-40: the set comparison
        // rules out gaps and foreign numbers, and the count rules out a number printed twice.
        QSet<QString> expected;
        for (int i = 1; i <= 2 * runs; ++i)
            expected.insert(QStringLiteral("run 2026-%1").arg(i));
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()), expected);
        QCOMPARE(numbers.size(), 2 * runs);

        // Both sealed their runs onto one chain.
        ArchiveDatabase db;
        // The archive is opened from the same ini the writers read.
        QVERIFY2(db.open(ArchiveSettings::read(settings::IniFile(ini))), qPrintable(db.error()));
        QCOMPARE(ArchiveReader(db).verifyChain(), std::optional<QStringList>(QStringList()));
    }
};

QTEST_GUILESS_MAIN(TestArchivePostgres)
#include "tst_archive_postgres.moc"
