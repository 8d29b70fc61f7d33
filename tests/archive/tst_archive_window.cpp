// The window "Архив протоколов" as the operator uses it: the table newest first with the
// conclusion coloured, the search, the pages, a protocol opened and saved again with its number
// and seal, the list exported, and a changed record named by "Проверить архив".
#include "../support/ScriptedDialogs.h"
#include "ArchiveFixture.h"
#include "SampleRuns.h"
#include "modes/verification/ArchiveWindow.h"
#include "modes/verification/ProtocolCsv.h"
#include "shell/settings/IniFile.h"

#include "modes/verification/archive/ArchiveReader.h"

using namespace verification;
using F = ui::forms::ArchiveForm;

namespace {

// A run with its own serial number and conclusion, started on `day` of March 2026.
Protocol runOf(const QString& serial, Conclusion conclusion, int day)
{
    // The None case starts from the incomplete sample; Fit and Unfit start from the complete one,
    // replace each point's readings with four copies of its imitated flow, and Unfit then sets the
    // second point's readings to 160; the assert checks the derived conclusion is the one asked
    // for.
    Protocol p = conclusion == Conclusion::None ? sample::incomplete() : sample::complete();
    p.meter.serialNumber = serial;
    p.meter.owner = QStringLiteral("ООО \"Водоканал\"");  // on one line, as a CSV cell keeps it
    // The start time orders the table and names the saved CSV file.
    p.started = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    if (conclusion != Conclusion::None)
        for (PointResult& point : p.points)
            point.readings = QList<double>(4, *point.imitatedFlow);
    if (conclusion == Conclusion::Unfit)
        p.points[1].readings = {160.0, 160.0, 160.0, 160.0};
    Q_ASSERT(p.conclusion() == conclusion);
    return p;
}

// Collects one column's cells below the fixed header rows; grid.cell takes the column first, then
// the row.
QStringList column(const ui::Grid& grid, int col)
{
    QStringList cells;
    for (int r = grid.fixedRows; r < grid.rowCount(); ++r)
        cells.append(grid.cell(col, r));
    return cells;
}

}  // namespace

// Drives the window only through its form's controls; ScriptedDialogs records every message shown
// and supplies the answer to save-file dialogs.
class TstArchiveWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the archive under the current test, used for raw SQL changes behind the window's
    // back.
    QString m_file;
    int m_files = 0;
    test::ScriptedDialogs m_dialogs;
    // The archive is created before the window and outlives it, as the window is built over a
    // reference to it; cleanup therefore resets the window first.
    std::unique_ptr<archive::ProgramArchive> m_archive;
    std::unique_ptr<ArchiveWindow> m_window;

    QString folder() const { return m_dir.filePath(QStringLiteral("Протоколы")); }

    // The window over an archive holding `runs`, in this order of recording.
    void openOver(const QList<Protocol>& runs)
    {
        // The inner block closes the recording connection before ProgramArchive opens the file
        // named in the ini.
        m_file = m_dir.filePath(QStringLiteral("archive-%1.sqlite").arg(++m_files));
        {
            archive::ArchiveDatabase db;
            QVERIFY2(db.open(fixture::at(m_file)), qPrintable(db.error()));
            for (const Protocol& p : runs) {
                archive::RunRecorder recorder(db, QStringLiteral("Стенд 1"), QString());
                QVERIFY2(sample::record(recorder, p), qPrintable(recorder.error()));
            }
        }
        const QString ini = m_dir.filePath(QStringLiteral("ZTA.ini"));
        // ProgramArchive finds the archive through the key File in section Archive of this ini.
        QVERIFY(settings::IniFile(ini).writeString(QStringLiteral("Archive"), QStringLiteral("File"), m_file));
        m_archive = std::make_unique<archive::ProgramArchive>(ini);
        m_window = std::make_unique<ArchiveWindow>(*m_archive, folder());
        m_window->form.show();
    }
    F& form() { return m_window->form; }

private Q_SLOTS:
    // Clears messages left by the previous test, so lastMessage and messages.isEmpty see only this
    // one.
    void init() { m_dialogs.clear(); }
    void cleanup()
    {
        m_window.reset();
        m_archive.reset();
    }

    // Runs are recorded on the 2nd, 9th and 5th as 2026-1, 2026-2 and 2026-3; newest first by
    // start gives 2026-2, 2026-3, 2026-1, so the table is ordered by start and not by number.
    void tableIsNewestFirstWithTheConclusionColoured()
    {
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2), runOf(QStringLiteral("B-2"), Conclusion::Unfit, 9),
                  runOf(QStringLiteral("C-3"), Conclusion::None, 5)});
        const ui::Grid& g = form().GridProtocols;
        QCOMPARE(column(g, F::ColNumber), (QStringList{"2026-2", "2026-3", "2026-1"}));
        QCOMPARE(column(g, F::ColSerial), (QStringList{"B-2", "C-3", "A-1"}));
        QCOMPARE(column(g, F::ColStarted).first(), QStringLiteral("09.03.2026 10:00:00"));
        QCOMPARE(column(g, F::ColConclusion), (QStringList{"Не годен", "", "Годен"}));
        QCOMPARE(column(g, F::ColState), (QStringList{"завершена", "не завершена", "завершена"}));
        // Row 0 is the header row, so row 1 is B-2 (unfit, red) and row 3 is A-1 (fit, green);
        // other columns keep the default colour.
        QCOMPARE(g.cellColor(F::ColConclusion, 1), ui::colors::Red);
        QCOMPARE(g.cellColor(F::ColConclusion, 3), ui::colors::Green);
        QCOMPARE(g.cellColor(F::ColSerial, 3), ui::colors::Default);
        QCOMPARE(form().LblPage.caption(), QStringLiteral("Страница 1 из 1, найдено протоколов: 3"));
        QVERIFY(!form().BtnPrev.isEnabled());
        QVERIFY(!form().BtnNext.isEnabled());
        // All three runs share the sample's meter type, so the type filter lists it once after the
        // catch-all item.
        QCOMPARE(form().CbxType.items(), (QStringList{"Все типы", sample::header().meterType}));
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    void searchCombinesTheFields_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("conclusion");  // the item of CbxConclusion
        QTest::addColumn<QStringList>("found");
        // The serial field matches any part of a serial number: "-2" matches only B-2.
        QTest::newRow("part of a serial number") << "-2" << "" << "" << 0 << QStringList{"B-2"};
        // The 5th and the 9th both fall in a range that ends on those days, so both ends are
        // included.
        QTest::newRow("dates, both ends included") << "" << "05.03.2026" << "09.03.2026" << 0 << QStringList{"B-2", "C-3"};
        QTest::newRow("unfit") << "" << "" << "" << 2 << QStringList{"B-2"};
        QTest::newRow("without conclusion, from a date") << "" << "03.03.2026" << "" << 3 << QStringList{"C-3"};
        // A-1 matches the serial but started on the 2nd, before the from date, so fields combine
        // with AND and nothing is found.
        QTest::newRow("nothing") << "A" << "03.03.2026" << "" << 0 << QStringList{};
    }
    void searchCombinesTheFields()
    {
        QFETCH(QString, serial);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, conclusion);
        QFETCH(QStringList, found);
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2), runOf(QStringLiteral("B-2"), Conclusion::Unfit, 9),
                  runOf(QStringLiteral("C-3"), Conclusion::None, 5)});
        form().EdtSerial.setText(serial);
        form().EdtFrom.setText(from);
        form().EdtTo.setText(to);
        form().CbxConclusion.select(conclusion);
        form().BtnFind.click();
        QCOMPARE(column(form().GridProtocols, F::ColSerial), found);
        // Open is enabled only while the table has a row.
        QCOMPARE(form().BtnOpen.isEnabled(), !found.isEmpty());
    }

    void unreadableDateIsRefused_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such day") << "31.02.2026" << ""
                                     << "\"Дата с\": дата 31.02.2026 не читается, введите ее как ДД.ММ.ГГГГ";
        QTest::newRow("reversed") << "09.03.2026" << "02.03.2026" << "Дата \"с\" (09.03.2026) позже даты \"по\" (02.03.2026)";
    }
    void unreadableDateIsRefused()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2)});
        form().EdtFrom.setText(from);
        form().EdtTo.setText(to);
        form().BtnFind.click();
        // The refusal is shown as a message and the search is not run.
        QCOMPARE(m_dialogs.lastMessage(), message);
        // The table keeps what it showed.
        QCOMPARE(column(form().GridProtocols, F::ColSerial), QStringList{"A-1"});
    }

    // One run is recorded, then 204 rows copied from it are inserted as 2026-2 to 2026-205,
    // started at i/60 hours and i%60 minutes (i=2 gives 00:02, i=205 gives 03:25); page 1 ending
    // at 2026-106 and page 3 holding five rows imply a page of 100.
    void pagesGoThroughEveryProtocol()
    {
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2)});
        // 204 more runs, copies of the first with numbers of their own.
        QVERIFY(fixture::writeRaw(
            m_file, {"WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 205) "
                     "INSERT INTO runs (number, bench, state, started, serial_number, meter_type, conclusion) "
                     "SELECT '2026-' || i, bench, state, printf('2026-03-03T%02d:%02d:00.000Z', i / 60, i % 60), "
                     "'S-' || i, meter_type, conclusion FROM n, runs WHERE runs.number = '2026-1'"}));
        form().BtnFind.click();
        QCOMPARE(form().LblPage.caption(), QStringLiteral("Страница 1 из 3, найдено протоколов: 205"));
        QCOMPARE(form().GridProtocols.rowCount(), 1 + ArchiveWindow::PageSize);
        // Row 1 is the first row below the header: the newest copy, 2026-205.
        QCOMPARE(form().GridProtocols.cell(F::ColNumber, 1), QStringLiteral("2026-205"));
        QVERIFY(!form().BtnPrev.isEnabled());
        form().BtnNext.click();
        form().BtnNext.click();
        QCOMPARE(form().LblPage.caption(), QStringLiteral("Страница 3 из 3, найдено протоколов: 205"));
        // The oldest last: the copies started from 0:02 on the day after the first.
        QCOMPARE(column(form().GridProtocols, F::ColNumber), (QStringList{"2026-5", "2026-4", "2026-3", "2026-2", "2026-1"}));
        QVERIFY(!form().BtnNext.isEnabled());
        form().BtnPrev.click();
        // Going back from page 3 lands on page 2, which starts 100 numbers below the top:
        // 2026-105.
        QCOMPARE(form().GridProtocols.cell(F::ColNumber, 1), QStringLiteral("2026-105"));
    }

    // Row 2 is A-1 (2026-1), started before B-2; the opened text starts with its number and ends
    // with its stored seal, and it is saved twice to check that the second save still holds
    // exactly what the archive keeps.
    void openedProtocolIsSavedAsTheArchiveKeepsIt()
    {
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2), runOf(QStringLiteral("B-2"), Conclusion::Unfit, 9)});
        form().GridProtocols.selectRow(2);
        form().BtnOpen.click();
        QVERIFY(m_window->protocolForm.isVisible());
        archive::ArchiveReader reader(m_archive->database());
        const std::optional<archive::ArchivedRun> record = reader.load(QStringLiteral("2026-1"));
        QVERIFY(record);
        const QStringList lines = m_window->protocolForm.MemoProtocol.lines();
        QCOMPARE(lines.first(), QStringLiteral("Протокол автоматической поверки № 2026-1"));
        QCOMPARE(lines.last(), caption::Seal + QStringLiteral(": ") + record->seal);

        for (int time = 0; time < 2; ++time) {
            // Button13 saves the open protocol; the file name is built from the serial number and
            // the start time.
            m_window->protocolForm.Button13.click();
            QVERIFY2(m_dialogs.lastMessage().startsWith(QStringLiteral("Протокол сохранён:")), qPrintable(m_dialogs.lastMessage()));
            QFile csv(QDir(folder()).filePath(QStringLiteral("A-1_2026-03-02_10-00-00.csv")));
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray text = csv.readAll();
            // Parsing the saved CSV must give back the archived protocol unchanged.
            QVERIFY(parseProtocolCsv(text) == record->protocol);
            QVERIFY(text.endsWith((caption::Seal + QStringLiteral(";") + record->seal + QStringLiteral("\r\n")).toUtf8()));
        }
    }

    void rowsShownAreExported()
    {
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2), runOf(QStringLiteral("B-2"), Conclusion::Unfit, 9)});
        // Item 1 keeps only fit runs, here A-1 alone.
        form().CbxConclusion.select(1);
        form().BtnFind.click();
        const QString path = m_dir.filePath(QStringLiteral("export/list.csv"));
        m_dialogs.saveFileAnswer = path;
        form().BtnExport.click();
        // Export runs in the background with its button disabled; waiting for it to come back
        // enabled waits for the file to be written.
        QVERIFY(QTest::qWaitFor([&] { return form().BtnExport.isEnabled(); }));
        QCOMPARE(m_dialogs.lastMessage(), QStringLiteral("Список протоколов сохранён:\r") + QDir::toNativeSeparators(path));
        QFile csv(path);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Rows end in CRLF; two lines are the header and the one row shown.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("2026-1;")), qPrintable(lines[1]));

        // With no answer set, the save dialog returns no path, and a cancelled export shows no
        // message.
        m_dialogs.saveFileAnswer.reset();
        m_dialogs.clear();
        form().BtnExport.click();  // cancelled
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    void checkNamesTheChangedRecord()
    {
        openOver({runOf(QStringLiteral("A-1"), Conclusion::Fit, 2), runOf(QStringLiteral("B-2"), Conclusion::Unfit, 9),
                  runOf(QStringLiteral("C-3"), Conclusion::Fit, 5)});
        // Verification runs in the background: the button is disabled at once and enabled again
        // when the check ends.
        form().BtnVerify.click();
        QVERIFY(!form().BtnVerify.isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return form().BtnVerify.isEnabled(); }));
        QVERIFY2(m_dialogs.lastMessage().startsWith(QStringLiteral("Архив протоколов цел")), qPrintable(m_dialogs.lastMessage()));

        // A reading changed with an SQLite tool, outside the program.
        QVERIFY(fixture::writeRaw(m_file, {"UPDATE readings SET value = 29.0 WHERE run_id = "
                                           "(SELECT id FROM runs WHERE number = '2026-2') AND point_index = 0 AND ord = 1"}));
        form().BtnVerify.click();
        QVERIFY(QTest::qWaitFor([&] { return form().BtnVerify.isEnabled(); }));
        // The message names each broken record by its number.
        QCOMPARE(m_dialogs.lastMessage(),
                 QStringLiteral("Записи архива, измененные после закрытия или выпавшие из цепочки хешей: № 2026-2"));
    }

    void unopenableArchiveIsTold()
    {
        const QString ini = m_dir.filePath(QStringLiteral("ZTA.ini"));
        // A plain file named "taken" stands where the archive's folder should be, so the archive
        // cannot be created there.
        QFile taken(m_dir.filePath(QStringLiteral("taken")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        QVERIFY(settings::IniFile(ini).writeString(QStringLiteral("Archive"), QStringLiteral("File"),
                                                    m_dir.filePath(QStringLiteral("taken/archive.sqlite"))));
        archive::ProgramArchive program(ini);
        ArchiveWindow window(program, folder());
        window.form.show();
        // The window refuses to show over an archive it could not open and tells why instead.
        QVERIFY(!window.form.isVisible());
        QVERIFY2(m_dialogs.lastMessage().startsWith(QStringLiteral("Архив протоколов не открыт.\r")), qPrintable(m_dialogs.lastMessage()));
    }
};

// A full application is needed, since the window and its forms are shown.
QTEST_MAIN(TstArchiveWindow)
#include "tst_archive_window.moc"
