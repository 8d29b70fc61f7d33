/*
 * Lays out the protocol archive window without any behaviour of its own. It sets captions, hints
 * and geometry for the search group at the top, the protocol grid, a paging row and a row of
 * actions.
 */
#include "ui/forms/ArchiveForm.h"

namespace ui::forms {

namespace {
// Window width from which the search group, the grid and the right-aligned buttons are placed;
// BtnNext and BtnClose start at 900 - 8 - 90 = 802, ending 8 px from the edge.
constexpr int kWidth = 900;
}  // namespace

ArchiveForm::ArchiveForm()
    : ui::Form("ArchiveFrm"),
      GbSearch(this, "GbSearch", nullptr),
      LblSerial(this, "LblSerial", &GbSearch),
      EdtSerial(this, "EdtSerial", &GbSearch),
      LblFrom(this, "LblFrom", &GbSearch),
      EdtFrom(this, "EdtFrom", &GbSearch),
      LblTo(this, "LblTo", &GbSearch),
      EdtTo(this, "EdtTo", &GbSearch),
      LblType(this, "LblType", &GbSearch),
      CbxType(this, "CbxType", &GbSearch),
      LblConclusion(this, "LblConclusion", &GbSearch),
      CbxConclusion(this, "CbxConclusion", &GbSearch),
      BtnFind(this, "BtnFind", &GbSearch),
      GridProtocols(this, "GridProtocols", nullptr),
      BtnPrev(this, "BtnPrev", nullptr),
      LblPage(this, "LblPage", nullptr),
      BtnNext(this, "BtnNext", nullptr),
      BtnOpen(this, "BtnOpen", nullptr),
      BtnExport(this, "BtnExport", nullptr),
      BtnVerify(this, "BtnVerify", nullptr),
      LblCheck(this, "LblCheck", nullptr),
      BtnClose(this, "BtnClose", nullptr)
{
    setCaption(QStringLiteral("Архив протоколов"));
    // Rows stack down the 600 px height: the search group runs from 4 to 88, the grid from 96 to
    // 516, the paging row sits at 524 and the action row at 564, ending at 590.
    setGeometry(QRect(0, 0, kWidth, 600));
    border = ui::Border::Dialog;
    placement = ui::Placement::ScreenCenter;

    GbSearch.setCaption(QStringLiteral("Поиск"));
    GbSearch.setGeometry(8, 4, kWidth - 16, 84);
    LblSerial.setCaption(QStringLiteral("Заводской номер"));
    LblSerial.setGeometry(10, 26, 110, 18);
    EdtSerial.setGeometry(124, 22, 150, 24);
    LblFrom.setCaption(QStringLiteral("Дата с"));
    LblFrom.setGeometry(290, 26, 50, 18);
    EdtFrom.setGeometry(340, 22, 96, 24);
    EdtFrom.setHint(QStringLiteral("ДД.ММ.ГГГГ; пусто — без ограничения"));
    LblTo.setCaption(QStringLiteral("по"));
    LblTo.setGeometry(444, 26, 24, 18);
    EdtTo.setGeometry(468, 22, 96, 24);
    // The end date copies the start date's hint, so the two always show the same text.
    EdtTo.setHint(EdtFrom.hint());
    LblType.setCaption(QStringLiteral("Тип прибора"));
    LblType.setGeometry(10, 56, 110, 18);
    CbxType.setGeometry(124, 52, 220, 24);
    LblConclusion.setCaption(QStringLiteral("Заключение"));
    LblConclusion.setGeometry(360, 56, 80, 18);
    CbxConclusion.setGeometry(444, 52, 140, 24);
    BtnFind.setCaption(QStringLiteral("Найти"));
    BtnFind.setGeometry(kWidth - 16 - 110, 52, 100, 26);
    BtnFind.isDefault = true;

    GridProtocols.setGeometry(8, 96, kWidth - 16, 420);
    // Eight widths, one per Column value in enum order from ColNumber to ColState, matching
    // ColumnCount.
    GridProtocols.colWidths = {96, 128, 130, 120, 150, 120, 80, 92};

    BtnPrev.setCaption(QStringLiteral("< Назад"));
    BtnPrev.setGeometry(8, 524, 90, 26);
    LblPage.setGeometry(108, 529, 480, 18);
    BtnNext.setCaption(QStringLiteral("Вперёд >"));
    BtnNext.setGeometry(kWidth - 8 - 90, 524, 90, 26);

    BtnOpen.setCaption(QStringLiteral("Открыть протокол"));
    BtnOpen.setGeometry(8, 564, 150, 26);
    BtnExport.setCaption(QStringLiteral("Экспорт в CSV..."));
    BtnExport.setGeometry(166, 564, 150, 26);
    BtnVerify.setCaption(QStringLiteral("Проверить архив"));
    BtnVerify.setGeometry(324, 564, 150, 26);
    LblCheck.setGeometry(482, 569, 300, 18);
    BtnClose.setCaption(QStringLiteral("Закрыть"));
    BtnClose.setGeometry(kWidth - 8 - 90, 564, 90, 26);
    BtnClose.isCancel = true;
}

}  // namespace ui::forms
