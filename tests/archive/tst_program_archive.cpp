// The program's archive as a run meets it: opened at the first run, the runs a killed program
// left running marked interrupted and the operator told of them once, and no run without an
// archive to write it to, the operator told why.
#include "../support/ScriptedDialogs.h"
#include "ArchiveFixture.h"
#include "SampleRuns.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/ProgramArchive.h"
#include "shell/settings/IniFile.h"

using namespace verification;

class TstProgramArchive : public QObject {
    Q_OBJECT

    QString iniPath() const { return m_dir.filePath(QStringLiteral("ZTA.ini")); }
    // Sets one key of the "Archive" section in the temporary ini file that ProgramArchive is built
    // from. A QVERIFY inside this void helper returns only from the helper: a failed write marks
    // the test failed, but the calling test carries on.
    void setArchive(const QString& key, const QString& value)
    {
        QVERIFY(settings::IniFile(iniPath()).writeString(QStringLiteral("Archive"), key, value));
    }

    // Holds the ini file and every archive file for the whole class, so each row writes its
    // settings over the same ini file.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Two rows: the archive is opened by openAtStart before the first journal() call, or by that
    // call itself. Either way the killed run must be reported in exactly one message.
    void interruptedRunsAreToldOnce_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("at the program's start") << true;
        QTest::newRow("at the first run") << false;
    }
    void interruptedRunsAreToldOnce()
    {
        QFETCH(bool, atStart);
        // The row's flag is part of the file name, so the second row does not find the run the
        // first row left behind.
        const QString file = m_dir.filePath(QStringLiteral("killed-%1.sqlite").arg(atStart));
        setArchive(QStringLiteral("File"), file);
        {
            // A program that died after one reading of its run.
            archive::ArchiveDatabase died;
            // The database and recorder go out of scope at the closing brace without the run being
            // finished. The file is left with a begun run holding one reading, as a killed program
            // would leave it.
            QVERIFY2(died.open(fixture::at(file)), qPrintable(died.error()));
            archive::RunRecorder run(died, archive::ArchiveSettings::defaultBench(), QString());
            QVERIFY2(run.begin(sample::started(sample::complete())), qPrintable(run.error()));
            QVERIFY2(run.reading(0, 30.125), qPrintable(run.error()));
        }
        test::ScriptedDialogs dialogs;
        // The construction alone shows no message; in the row without openAtStart, the archive is
        // first opened by the journal() call below.
        archive::ProgramArchive program(iniPath());
        if (atStart)
            program.openAtStart();
        QVERIFY(program.journal());
        // The message names 2026-1, the number the killed run received when it began.
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Поверки, прерванные остановкой программы: № 2026-1. Измеренное "
                                                              "до остановки сохранено в архиве, их протоколы отмечены «прервана».")});
        // A second journal() call must not repeat the message: the count stays at one.
        QVERIFY(program.journal());
        QCOMPARE(dialogs.messages.size(), 1);

        // A separate connection reads the file back, so the checks see what was stored rather than
        // the program's own state.
        archive::ArchiveDatabase reading;
        QVERIFY(reading.open(fixture::at(file)));
        archive::ArchiveReader reader(reading);
        const std::optional<archive::ArchivedRun> run = reader.load(QStringLiteral("2026-1"));
        QVERIFY2(run, qPrintable(reader.error()));
        QCOMPARE(run->state, archive::RunState::Interrupted);
        // The reading written before the kill survives the recovery unchanged.
        QCOMPARE(run->protocol.points.first().readings, QList<double>{30.125});
    }

    // Two ways the archive fails to open: its folder is blocked by a plain file, or the Driver
    // names an engine that is not available. The reason column is a fragment that must appear in
    // both messages.
    void noArchiveNoRun_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");  // a part of the message
        QTest::newRow("its folder cannot be made") << QStringLiteral("File") << QStringLiteral("taken/archive.sqlite")
                                                   << QStringLiteral("Не удалось создать папку архива протоколов");
        QTest::newRow("an engine the program has not") << QStringLiteral("Driver") << QStringLiteral("QMYSQL") << QStringLiteral("QMYSQL");
    }
    void noArchiveNoRun()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        // A file where the archive's folder would go.
        QFile taken(m_dir.filePath(QStringLiteral("taken")));
        // This empty file named "taken" keeps "taken/archive.sqlite" from getting its folder.
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        // A valid File is written first, so the Driver row fails only because of its engine. In
        // the File row the next line overwrites it.
        setArchive(QStringLiteral("File"), m_dir.filePath(QStringLiteral("archive.sqlite")));
        // File values are relative and are placed under the temporary folder; a Driver value is
        // written as it stands.
        setArchive(key, key == QLatin1String("File") ? m_dir.filePath(value) : value);
        test::ScriptedDialogs dialogs;
        archive::ProgramArchive program(iniPath());
        // With no archive, journal() yields nothing to record a run into, and exactly one message
        // explains why.
        QVERIFY(!program.journal());
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(QStringLiteral("Поверка не начата: архив протоколов не открыт.\r")),
                 qPrintable(dialogs.messages.first()));
        QVERIFY2(dialogs.messages.first().contains(reason), qPrintable(dialogs.messages.first()));

        // At the program's start the operator learns it before choosing to run.
        dialogs.clear();
        // openAtStart is still called after the failed journal() call, and it reports the same
        // reason again in its own wording.
        program.openAtStart();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(QStringLiteral("Архив протоколов не открыт: автоматическая поверка не "
                                                                    "начнется, пока он не откроется.\r")),
                 qPrintable(dialogs.messages.first()));
        QVERIFY2(dialogs.messages.first().contains(reason), qPrintable(dialogs.messages.first()));
    }
};

// No GUI is started: the test reads the dialogs only through dialogs.messages.
QTEST_GUILESS_MAIN(TstProgramArchive)
#include "tst_program_archive.moc"
