#pragma once
// The window "Архив протоколов": the protocols the archive keeps, newest first, a page at a time;
// the search by serial number, dates, meter type and conclusion; opening a protocol, exporting
// the list and checking the archive's seals.
#include "ui/model/Form.h"

namespace ui::forms {

class ArchiveForm : public ui::Form {
    Q_OBJECT
public:
    ArchiveForm();

    // The table's columns, in order.
    enum Column { ColNumber, ColStarted, ColType, ColSerial, ColOwner, ColOperator, ColConclusion, ColState, ColumnCount };

    ui::GroupBox GbSearch;
    ui::Label LblSerial;
    ui::Edit EdtSerial;
    ui::Label LblFrom;
    ui::Edit EdtFrom;
    ui::Label LblTo;
    ui::Edit EdtTo;
    ui::Label LblType;
    ui::ComboBox CbxType;
    ui::Label LblConclusion;
    ui::ComboBox CbxConclusion;
    ui::Button BtnFind;

    ui::Grid GridProtocols;
    ui::Button BtnPrev;
    ui::Label LblPage;
    ui::Button BtnNext;

    ui::Button BtnOpen;
    ui::Button BtnExport;
    ui::Button BtnVerify;
    ui::Label LblCheck;
    ui::Button BtnClose;
};

}  // namespace ui::forms
