// Opening the protocol archive: the settings it is opened with, the file created on first use,
// durable writes in force, the schema brought up to date, and files it must refuse untouched.
#include "ArchiveFixture.h"
#include "modes/verification/archive/Migrations.h"
#include "shell/settings/IniFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>

using verification::archive::ArchiveDatabase;
using verification::archive::ArchiveSettings;
using fixture::at;

namespace {

// Returns the first column of the first row, or an invalid QVariant when the query fails or yields
// no row; toInt() then gives 0, so the comparison fails instead of crashing.
QVariant scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// SHA-256 of the whole file, or an empty array when the file cannot be opened, which the refusal
// test rules out before using it as the baseline.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// Every case uses its own file name in one temporary folder, which is removed together with the
// test object.
class TestArchiveDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void settingsRead_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("bench");
        // An absent section and keys present but empty must give the same defaults: archive.sqlite
        // in the application data folder, no prefix, and the bench name from defaultBench().
        const QString defaultFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/archive.sqlite";
        const QString host = ArchiveSettings::defaultBench();
        QTest::newRow("no section") << "" << defaultFile << "" << host;
        QTest::newRow("empty values") << "[Archive]\nFile=\nPrefix=\nBench=\n" << defaultFile << "" << host;
        QTest::newRow("all given") << "[Archive]\nFile=/data/zta.sqlite\nPrefix=A1-\nBench=Стенд 2\n"
                                   << "/data/zta.sqlite" << "A1-" << "Стенд 2";
    }
    void settingsRead()
    {
        QFETCH(QString, lines);
        const QString ini = path("read.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.toUtf8());
        f.close();
        // None of the rows has a Driver key, so the driver must come out as QSQLITE with nothing
        // reported as unsupported.
        const ArchiveSettings s = ArchiveSettings::read(settings::IniFile(ini));
        QTEST(s.file, "file");
        QTEST(s.prefix, "prefix");
        QTEST(s.bench, "bench");
        QCOMPARE(s.driver, QStringLiteral("QSQLITE"));
        QVERIFY(s.unsupported().isEmpty());
    }

    // An unknown driver is refused before any file is made, and the error names both the given
    // driver and the two accepted Driver values.
    void otherDriverRefused()
    {
        ArchiveSettings s = at(path("mysql.sqlite"));
        s.driver = QStringLiteral("QMYSQL");
        ArchiveDatabase db;
        QVERIFY(!db.open(s));
        QVERIFY2(db.error().contains("QMYSQL") && db.error().contains("Driver=QSQLITE") && db.error().contains("Driver=QPSQL"),
                 qPrintable(db.error()));
        QVERIFY(!QFile::exists(s.file));
    }

    // Each missing folder on the path is created along with the file; synchronous reads back as 2
    // and foreign_keys as 1 on the connection that opened it.
    void createdOnFirstUseWithDurableWrites()
    {
        const QString file = path("new/folder/archive.sqlite");
        ArchiveDatabase db;
        QVERIFY2(db.open(at(file)), qPrintable(db.error()));
        QVERIFY(QFile::exists(file));
        QCOMPARE(scalar(db.connection(), "SELECT version FROM schema_version").toInt(), verification::archive::knownSchemaVersion());
        QCOMPARE(scalar(db.connection(), "PRAGMA journal_mode").toString(), QStringLiteral("wal"));
        QCOMPARE(scalar(db.connection(), "PRAGMA synchronous").toInt(), 2);  // FULL
        QCOMPARE(scalar(db.connection(), "PRAGMA foreign_keys").toInt(), 1);
    }

    void reopenedArchiveKeepsItsContent()
    {
        // The inner scope closes the first connection before the file is opened again.
        const QString file = path("reopen.sqlite");
        {
            ArchiveDatabase db;
            QVERIFY2(db.open(at(file)), qPrintable(db.error()));
            QVERIFY(QSqlQuery(db.connection()).exec("INSERT INTO number_counters VALUES ('', 2026, 7)"));
        }
        ArchiveDatabase db;
        QVERIFY2(db.open(at(file)), qPrintable(db.error()));
        QCOMPARE(scalar(db.connection(), "SELECT last FROM number_counters").toInt(), 7);
        // A single schema_version row after the second open shows that reopening an up-to-date
        // archive records no version again.
        QCOMPARE(scalar(db.connection(), "SELECT count(*) FROM schema_version").toInt(), 1);
    }

    void version1ArchiveMigratedWithItsRuns()
    {
        const QString file = path("version1.sqlite");
        // writeRaw builds the version 1 file without ArchiveDatabase, and the shared check then
        // opens it through the archive code.
        QVERIFY(fixture::writeRaw(file, fixture::version1WithARun(verification::archive::Engine::Sqlite)));
        fixture::version1RunKept(at(file));
    }

    void foreignFilesRefusedUntouched_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("told");
        // The rows cover a schema newer than known (99, and 2000 in WAL mode), an SQLite database
        // with no schema_version table and a file that is not SQLite at all; each fragment in told
        // must appear in the error.
        QTest::newRow("newer archive") << QStringList{"CREATE TABLE schema_version (version INTEGER NOT NULL)",
                                                      "INSERT INTO schema_version VALUES (99)",
                                                      "CREATE TABLE runs (id INTEGER PRIMARY KEY, later TEXT)"}
                                       << QByteArray()
                                       << QStringList{"создан более новой версией программы", "версия архива 99",
                                                      QStringLiteral("знает версии до %1").arg(verification::archive::knownSchemaVersion()),
                                                      "Архив не изменен"};
        QTest::newRow("newer archive in WAL") << QStringList{"PRAGMA journal_mode = WAL",
                                                             "CREATE TABLE schema_version (version INTEGER NOT NULL)",
                                                             "INSERT INTO schema_version VALUES (2000)"}
                                              << QByteArray() << QStringList{"более новой версией", "2000"};
        QTest::newRow("another program's database") << QStringList{"CREATE TABLE contacts (name TEXT)"} << QByteArray()
                                                     << QStringList{"не является архивом протоколов"};
        // With no statements, the bytes are written directly: 200 copies of one text line.
        QTest::newRow("not a database") << QStringList() << QByteArray("Заводской номер;Владелец\n").repeated(200)
                                        << QStringList{"не является архивом протоколов"};
    }
    void foreignFilesRefusedUntouched()
    {
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, told);
        // The data tag goes into the file name, so each row works on a fresh file.
        const QString file = path(QStringLiteral("foreign-%1.sqlite").arg(QTest::currentDataTag()));
        if (statements.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        } else {
            QVERIFY(fixture::writeRaw(file, statements));
        }
        // The file's digest before and after the refused open must match byte for byte, and the
        // refused object must not be left open.
        const QByteArray before = digest(file);
        QVERIFY(!before.isEmpty());
        {
            ArchiveDatabase db;
            QVERIFY(!db.open(at(file)));
            for (const QString& part : told)
                QVERIFY2(db.error().contains(part), qPrintable(db.error()));
            QVERIFY(!db.isOpen());
        }
        QCOMPARE(digest(file), before);
    }
};

// Runs the cases without a GUI application object.
QTEST_GUILESS_MAIN(TestArchiveDatabase)
#include "tst_archive_database.moc"
