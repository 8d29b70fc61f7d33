/*
 * Drives the protocol archive window. The constructor builds the table's caption row and the
 * conclusion list, and wires the buttons. Each time the window is shown, prepare opens the archive
 * and refreshes the meter types, and a search follows. A search turns the typed fields into
 * m_filter, and showPage fetches the count and one page of rows for it, keeping each shown row's
 * number in m_numbers so the selected grid row can be opened by number. Export and chain check run
 * on m_task, and taskStarted and taskDone disable and re-enable their buttons around the task.
 */
#include "modes/verification/ArchiveWindow.h"

#include "modes/verification/ProtocolWindow.h"
#include "modes/verification/archive/ArchiveReader.h"
#include "modes/verification/archive/ProtocolListCsv.h"
#include "ui/model/Dialogs.h"
#include "ui/model/UserError.h"

#include <QDir>

namespace verification {

namespace {
// This is the first meter-type item; typedFilter reads item index 0 as no type bound, so it must
// stay first.
const QString kAnyType = QStringLiteral("Все типы");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Pairs a combo caption with the conclusion filtered for; nullopt means any conclusion.
struct ConclusionChoice {
    QString caption;
    std::optional<Conclusion> conclusion;
};
const QList<ConclusionChoice>& conclusionChoices()
{
    // The list order is the combo's item order, because typedFilter maps the selected index
    // straight back into this list. It is built once as a function-local static.
    static const QList<ConclusionChoice> choices{{QStringLiteral("Все"), std::nullopt},
                                                 {conclusionText(Conclusion::Fit), Conclusion::Fit},
                                                 {conclusionText(Conclusion::Unfit), Conclusion::Unfit},
                                                 {QStringLiteral("Без заключения"), Conclusion::None}};
    return choices;
}

// An empty field is no bound.
QDate typedDate(const ui::Edit& edit, const ui::Label& label)
{
    // Trimmed, so a field holding only spaces counts as empty.
    const QString text = edit.text().trimmed();
    if (text.isEmpty())
        return {};
    // Text that does not match kDateFormat, or that names a day that does not exist, gives an
    // invalid date.
    const QDate date = QDate::fromString(text, kDateFormat);
    // Throwing ends the calling handler before m_filter changes; the message names the field by
    // its label and quotes the text as typed.
    if (!date.isValid())
        throw ui::UserError(QStringLiteral("\"%1\": дата %2 не читается, введите ее как ДД.ММ.ГГГГ").arg(label.caption(), text));
    return date;
}

ui::Color conclusionColor(Conclusion c)
{
    switch (c) {
    case Conclusion::Fit: return ui::colors::Green;
    case Conclusion::Unfit: return ui::colors::Red;
    // None leaves the switch, so it ends at the default colour below.
    case Conclusion::None: break;
    }
    return ui::colors::Default;
}
}  // namespace

ArchiveWindow::ArchiveWindow(archive::ProgramArchive& archive, QString protocolFolder)
    : m_archive(archive), m_protocolFolder(std::move(protocolFolder))
{
    using F = ui::forms::ArchiveForm;
    // Row 0 holds the captions and data rows start at 1, which is why showPage sizes the grid as 1
    // + rows and BtnOpenClick subtracts 1.
    form.GridProtocols.setSize(F::ColumnCount, 1);
    // The captions follow the column order, and there must be ColumnCount of them because the loop
    // indexes captions[c] up to it.
    const QStringList captions{QStringLiteral("Номер"),           QStringLiteral("Дата и время"), QStringLiteral("Тип прибора"),
                               QStringLiteral("Заводской номер"), QStringLiteral("Владелец"),     QStringLiteral("Поверитель"),
                               QStringLiteral("Заключение"),      QStringLiteral("Состояние")};
    for (int c = 0; c < F::ColumnCount; ++c)
        form.GridProtocols.setCell(c, 0, captions[c]);
    QStringList conclusions;
    for (const ConclusionChoice& choice : conclusionChoices())
        conclusions.append(choice.caption);
    form.CbxConclusion.setItems(conclusions);
    // Index 0 is the any-conclusion entry.
    form.CbxConclusion.setItemIndex(0);

    // The search runs again on each show, with whatever the fields hold, but only if the archive
    // could be opened.
    form.onShow = [this] {
        if (prepare())
            BtnFindClick();
    };
    form.BtnFind.onClick = [this] { BtnFindClick(); };
    // showPage clamps below at 0, and the enabled state of these buttons keeps the page within
    // range.
    form.BtnPrev.onClick = [this] { showPage(m_page - 1); };
    form.BtnNext.onClick = [this] { showPage(m_page + 1); };
    form.BtnOpen.onClick = [this] { BtnOpenClick(); };
    form.BtnExport.onClick = [this] { BtnExportClick(); };
    form.BtnVerify.onClick = [this] { BtnVerifyClick(); };
    form.BtnClose.onClick = [this] { form.hide(); };
    // Saves the last record opened here, with its archived seal; nothing happens before any record
    // is opened.
    protocolForm.Button13.onClick = [this] {
        if (m_opened)
            saveProtocolForOperator(m_opened->protocol, m_opened->seal, m_protocolFolder);
    };
    protocolForm.BtnClose.onClick = [this] { protocolForm.hide(); };
}

bool ArchiveWindow::prepare()
{
    // On failure the window hides itself after the message, and prepare returns false so onShow
    // does not search.
    if (!m_archive.openToRead()) {
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт.\r") + m_archive.error(), ui::Icon::Error);
        form.hide();
        return false;
    }
    archive::ProtocolSearch search(m_archive.database());
    // A failed type query gives nullopt, which leaves only kAnyType in the list.
    const std::optional<QStringList> types = search.meterTypes();
    // Read before the items are replaced so the same type stays selected; a type that has gone
    // from the list gives indexOf -1, which max turns into 0.
    const QString chosen = form.CbxType.text();
    form.CbxType.setItems(QStringList{kAnyType} + types.value_or(QStringList()));
    form.CbxType.setItemIndex(std::max(0, int(form.CbxType.items().indexOf(chosen))));
    return true;
}

archive::SearchFilter ArchiveWindow::typedFilter() const
{
    archive::SearchFilter filter;
    filter.serialPart = form.EdtSerial.text().trimmed();
    filter.from = typedDate(form.EdtFrom, form.LblFrom);
    filter.to = typedDate(form.EdtTo, form.LblTo);
    // The bounds are compared only when both are given; equal dates pass.
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to)
        throw ui::UserError(QStringLiteral("Дата \"с\" (%1) позже даты \"по\" (%2)")
                                .arg(filter.from.toString(kDateFormat), filter.to.toString(kDateFormat)));
    if (form.CbxType.itemIndex() > 0)
        filter.meterType = form.CbxType.text();
    // QList::value returns a default ConclusionChoice for an index out of range, such as -1 when
    // nothing is selected, so no conclusion bound applies.
    filter.conclusion = conclusionChoices().value(form.CbxConclusion.itemIndex()).conclusion;
    return filter;
}

void ArchiveWindow::BtnFindClick()
{
    // If typedFilter throws, m_filter and the shown page stay as they were.
    m_filter = typedFilter();
    showPage(0);
}

void ArchiveWindow::showPage(int page)
{
    archive::ProtocolSearch search(m_archive.database());
    // The page is asked for only if the count succeeded. A failure of either leaves the table,
    // page and count untouched.
    const std::optional<int> found = search.count(m_filter);
    const std::optional<QList<archive::ProtocolRow>> rows =
        found ? search.page(m_filter, std::max(0, page) * PageSize, PageSize) : std::nullopt;
    if (!rows) {
        ui::dialogs().message(search.error(), ui::Icon::Error);
        return;
    }
    m_found = *found;
    m_page = std::max(0, page);
    // showRow rebuilds m_numbers in step with the grid, so index i matches grid row i + 1.
    m_numbers.clear();
    {
        const ui::Grid::Update update(form.GridProtocols);
        form.GridProtocols.setSize(ui::forms::ArchiveForm::ColumnCount, 1 + int(rows->size()));
        for (int i = 0; i < rows->size(); ++i)
            showRow(1 + i, rows->at(i));
    }
    // Selects the first data row, or no row (-1) when nothing was found.
    form.GridProtocols.setRow(rows->isEmpty() ? -1 : 1);
    // Ceiling division with at least one page: 250 found gives (250 + 99) / 100 = 3 pages, and 0
    // found gives 1 page.
    const int pages = std::max(1, (m_found + PageSize - 1) / PageSize);
    form.LblPage.setCaption(QStringLiteral("Страница %1 из %2, найдено протоколов: %3").arg(m_page + 1).arg(pages).arg(m_found));
    form.BtnPrev.setEnabled(m_page > 0);
    // With 3 pages, on page index 2 the test 3 < 3 fails and Next is disabled.
    form.BtnNext.setEnabled(m_page + 1 < pages);
    form.BtnOpen.setEnabled(!rows->isEmpty());
}

void ArchiveWindow::showRow(int gridRow, const archive::ProtocolRow& row)
{
    using F = ui::forms::ArchiveForm;
    ui::Grid& g = form.GridProtocols;
    // The cells follow the caption order set in the constructor.
    const QStringList cells{row.number,
                            row.started.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                            row.meterType,
                            row.serialNumber,
                            row.owner,
                            row.operatorName,
                            conclusionText(row.conclusion),
                            archive::stateText(row.state)};
    for (int c = 0; c < F::ColumnCount; ++c)
        g.setCell(c, gridRow, cells[c]);
    g.setCellColor(F::ColConclusion, gridRow, conclusionColor(row.conclusion));
    m_numbers.append(row.number);
}

void ArchiveWindow::BtnOpenClick()
{
    // Grid row 0 is the caption row. The bounds check also catches no selection.
    const int index = form.GridProtocols.row() - 1;
    if (index < 0 || index >= m_numbers.size()) {
        ui::dialogs().message(QStringLiteral("Выберите протокол в таблице"));
        return;
    }
    // The record is read anew from the archive by its number. If it is not found, m_opened becomes
    // empty and the protocol window's save button does nothing.
    m_opened = m_archive.record(m_numbers[index]);
    if (m_opened)
        showProtocol(protocolForm, m_opened->protocol, m_opened->seal);
}

void ArchiveWindow::taskStarted(const QString& what)
{
    // Only the two task buttons are disabled; search, paging and opening stay usable while a task
    // runs.
    form.BtnExport.setEnabled(false);
    form.BtnVerify.setEnabled(false);
    form.LblCheck.setCaption(what);
}

void ArchiveWindow::taskDone()
{
    form.BtnExport.setEnabled(true);
    form.BtnVerify.setEnabled(true);
    form.LblCheck.setCaption(QString());
}

bool ArchiveWindow::archiveAvailable()
{
    // Opening is tried again on each export or check.
    if (!m_archive.openToRead()) {
        ui::dialogs().message(QStringLiteral("Архив протоколов не открыт.\r") + m_archive.error(), ui::Icon::Error);
        return false;
    }
    // A running task refuses with no message.
    return !m_task.running();
}

void ArchiveWindow::BtnExportClick()
{
    if (!archiveAvailable())
        return;
    // The suggested name lies in the protocol folder; nullopt means the operator cancelled.
    const std::optional<QString> path =
        ui::dialogs().chooseSaveFile(QStringLiteral("Экспорт списка протоколов"),
                                     QDir(m_protocolFolder).filePath(QStringLiteral("Архив протоколов.csv")),
                                     QStringLiteral("Файлы CSV (*.csv)"));
    if (!path)
        return;
    // Creates the chosen folder if it does not exist yet.
    QDir().mkpath(QFileInfo(*path).absolutePath());
    // A whole archive takes seconds to write out.
    auto error = std::make_shared<QString>();
    // Copied, so the export writes the search that was shown when it started, even if a later
    // search changes m_filter.
    const archive::SearchFilter filter = m_filter;
    const QString file = *path;
    m_task.start(
        m_archive.settings(), [error, filter, file](const archive::ArchiveDatabase& db) { *error = archive::exportProtocolList(db, filter, file); },
        [this, error, file] {
            taskDone();
            // The task's open error takes precedence over the export's own error; both empty means
            // success.
            if (!m_task.openError().isEmpty() || !error->isEmpty())
                ui::dialogs().message(m_task.openError().isEmpty() ? *error : m_task.openError(), ui::Icon::Error);
            else
                ui::dialogs().message(QStringLiteral("Список протоколов сохранён:\r") + QDir::toNativeSeparators(file));
        });
    taskStarted(QStringLiteral("Экспорт списка протоколов..."));
}

void ArchiveWindow::BtnVerifyClick()
{
    if (!archiveAvailable())
        return;
    struct Outcome {
        std::optional<QStringList> broken;
        QString error;
    };
    // Shared by the work and completion lambdas, like the export's error.
    auto outcome = std::make_shared<Outcome>();
    m_task.start(
        m_archive.settings(),
        [outcome](const archive::ArchiveDatabase& db) {
            archive::ArchiveReader reader(db);
            // Gives nullopt when the check itself fails, an empty list when every record matches,
            // otherwise the numbers of the records that fail.
            outcome->broken = reader.verifyChain();
            outcome->error = reader.error();
        },
        [this, outcome] { chainChecked(outcome->broken, m_task.openError().isEmpty() ? outcome->error : m_task.openError()); });
    taskStarted(QStringLiteral("Проверка архива..."));
}

void ArchiveWindow::chainChecked(const std::optional<QStringList>& broken, const QString& error)
{
    taskDone();
    // No list means the check could not be made.
    if (!broken)
        ui::dialogs().message(error, ui::Icon::Error);
    else if (broken->isEmpty())
        ui::dialogs().message(QStringLiteral("Архив протоколов цел: каждая закрытая запись совпадает со своим хешем, "
                                             "цепочка хешей не нарушена."));
    else
        ui::dialogs().message(QStringLiteral("Записи архива, измененные после закрытия или выпавшие из цепочки хешей: № %1")
                                  .arg(broken->join(QStringLiteral(", № "))),
                              ui::Icon::Warning);
}

}  // namespace verification
