#pragma once
// The window "Архив протоколов": the archive's protocols a page at a time, newest first, found
// by serial number (any part of it), a date range, meter type and conclusion together. A
// protocol opens in the protocol window as the archive keeps it, from where it is saved again
// as PDF and CSV with its number and seal; the rows found are exported to one CSV file; and
// "Проверить архив" re-computes the seals in the background and names each record changed.
#include "modes/verification/archive/ArchivedRun.h"
#include "modes/verification/archive/ArchiveTask.h"
#include "modes/verification/archive/ProgramArchive.h"
#include "modes/verification/archive/ProtocolSearch.h"
#include "ui/forms/ArchiveForm.h"
#include "ui/forms/ProtocolForm.h"

namespace verification {

class ArchiveWindow {
public:
    // protocolFolder: where a protocol opened here is saved, and where the list is exported.
    ArchiveWindow(archive::ProgramArchive& archive, QString protocolFolder);

    ui::forms::ArchiveForm form;
    ui::forms::ProtocolForm protocolForm;

    // Rows per page of the table.
    static constexpr int PageSize = 100;

    void BtnFindClick();
    void BtnOpenClick();
    void BtnExportClick();
    void BtnVerifyClick();

private:
    // The search fields as a filter; stops the handler with a message naming a date it cannot read.
    archive::SearchFilter typedFilter() const;
    // Opens the archive and fills the meter types; false (the operator told why) when it cannot.
    bool prepare();
    void showPage(int page);
    void showRow(int gridRow, const archive::ProtocolRow& row);
    // Whether the archive may be used, telling the operator why not; a search, an export or a
    // check may not start while another task holds it.
    bool archiveAvailable();
    void taskStarted(const QString& what);
    void taskDone();
    void chainChecked(const std::optional<QStringList>& broken, const QString& error);

    archive::ProgramArchive& m_archive;
    const QString m_protocolFolder;
    archive::SearchFilter m_filter;  // what the table shows
    int m_page = 0;
    int m_found = 0;
    QStringList m_numbers;  // of the rows shown, in order
    std::optional<archive::ArchivedRun> m_opened;  // the record in the protocol window
    archive::ArchiveTask m_task;
};

}  // namespace verification
