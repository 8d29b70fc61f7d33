// The archive on a lab's PostgreSQL server, one the test starts and removes: the schema built
// and brought up from its first version there, runs read back exactly as written, a run left to
// the bench that renews it, the password taken from ~/.pgpass and never from ZTA.ini, a server
// that cannot be reached named to the operator, and benches writing at the same moment never
// sharing a number.
#include "ArchiveFixture.h"
#include "PostgresServer.h"
#include "SampleRuns.h"
#include "modes/verification/archive/ArchiveDatabase.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/Migrations.h"
#include "modes/verification/archive/RunRecorder.h"
#include "shell/settings/IniFile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace verification::archive;

Q_DECLARE_METATYPE(verification::Protocol)

class TestArchivePostgres : public QObject {
    Q_OBJECT

    fixture::PostgresServer m_server;
    QTemporaryDir m_dir;
    int m_databases = 0;
    QElapsedTimer m_elapsed;

    // A new empty database on the server, as ZTA.ini names it.
    ArchiveSettings newArchive()
    {
        const QString name = QStringLiteral("archive%1").arg(++m_databases);
        if (!m_server.createDatabase(name))
            qWarning() << m_server.error();
        return m_server.settings(name);
    }

    QString iniFor(const ArchiveSettings& s)
    {
        const QString path = m_dir.filePath(s.database + QStringLiteral(".ini"));
        settings::IniFile ini(path);
        const QString section = QStringLiteral("Archive");
        ini.writeString(section, QStringLiteral("Driver"), s.driver);
        ini.writeString(section, QStringLiteral("Host"), s.host);
        ini.writeString(section, QStringLiteral("Port"), QString::number(s.port));
        ini.writeString(section, QStringLiteral("Database"), s.database);
        ini.writeString(section, QStringLiteral("User"), s.user);
        return path;
    }

private Q_SLOTS:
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
        const ArchiveSettings s = m_server.settings(QStringLiteral("lab"));
        const ArchiveSettings read = ArchiveSettings::read(settings::IniFile(iniFor(s)));
        QVERIFY(read.onServer());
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
        ArchiveDatabase again;
        QVERIFY2(again.open(s), qPrintable(again.error()));
        ArchiveReader reader(again);
        const std::optional<ArchivedRun> run = reader.load(recorder.number());
        QVERIFY2(run, qPrintable(reader.error()));
        QVERIFY(run->protocol == protocol);
        QCOMPARE(run->bench, QStringLiteral("Стенд 1"));
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void version1ArchiveMigratedWithItsRuns()
    {
        const ArchiveSettings s = newArchive();
        QVERIFY2(m_server.execute(s.database, fixture::version1WithARun(Engine::Postgres)), qPrintable(m_server.error()));
        fixture::version1RunKept(s);
    }

    void anotherBenchsRunTakenOnlyOnceItsLeaseRanOut()
    {
        const ArchiveSettings s = newArchive();
        ArchiveDatabase first;
        ArchiveDatabase second;
        QVERIFY2(first.open(s), qPrintable(first.error()));
        QVERIFY2(second.open(s), qPrintable(second.error()));
        RunRecorder running(second, QStringLiteral("Стенд 2"), QString());
        QVERIFY2(running.begin(sample::header()), qPrintable(running.error()));
        QCOMPARE(recoverInterrupted(first, QStringLiteral("Стенд 1")).numbers, QStringList());
        QVERIFY2(running.reading(0, 30.5), qPrintable(running.error()));

        QVERIFY(m_server.execute(s.database, {QStringLiteral("UPDATE runs SET lease_until = lease_until - %1").arg(RunRecorder::LeaseSeconds + 1)}));
        QCOMPARE(recoverInterrupted(first, QStringLiteral("Стенд 1")).numbers, QStringList{running.number()});
        QVERIFY(!running.reading(0, 30.25));
        QVERIFY2(running.error().contains(QStringLiteral("поверка отмечена прерванной")), qPrintable(running.error()));
        ArchiveReader reader(first);
        QCOMPARE(reader.load(running.number())->protocol.points[0].readings, QList<double>{30.5});
        QCOMPARE(reader.verifyChain(), std::optional<QStringList>(QStringList()));
    }

    void unreachableArchiveNamesTheServer_data()
    {
        QTest::addColumn<QString>("home");      // where ~/.pgpass is looked for
        QTest::addColumn<int>("portShift");     // from the server's port
        QTest::addColumn<QString>("database");  // empty: a new one
        QTest::addColumn<QString>("reason");
        QTest::newRow("no ~/.pgpass") << m_dir.path() << 0 << QString() << QStringLiteral("no password supplied");
        QTest::newRow("no server at the port") << QString() << 1 << QString() << QStringLiteral("Connection refused");
        QTest::newRow("no such database") << QString() << 0 << QStringLiteral("absent") << QStringLiteral("absent");
    }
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
        qputenv("HOME", QFile::encodeName(m_server.home()));
        QVERIFY(!opened);
        QVERIFY(!db.isOpen());
        QVERIFY2(db.error().startsWith(QStringLiteral("Нет связи с сервером архива протоколов %1:").arg(s.place())), qPrintable(db.error()));
        QVERIFY2(db.error().contains(reason), qPrintable(db.error()));
    }

    void benchesWritingAtOnceNeverShareANumber()
    {
        const QString ini = iniFor(newArchive());
        const int runs = 20;
        QList<QProcess*> writers;
        for (int i = 0; i < 2; ++i) {
            auto* writer = new QProcess(this);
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
        QSet<QString> expected;
        for (int i = 1; i <= 2 * runs; ++i)
            expected.insert(QStringLiteral("run 2026-%1").arg(i));
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()), expected);
        QCOMPARE(numbers.size(), 2 * runs);

        // Both sealed their runs onto one chain.
        ArchiveDatabase db;
        QVERIFY2(db.open(ArchiveSettings::read(settings::IniFile(ini))), qPrintable(db.error()));
        QCOMPARE(ArchiveReader(db).verifyChain(), std::optional<QStringList>(QStringList()));
    }
};

QTEST_GUILESS_MAIN(TestArchivePostgres)
#include "tst_archive_postgres.moc"
