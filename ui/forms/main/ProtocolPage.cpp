/*
 * Lays out the protocol page's buttons in one column, 32 px apart, with the run's progress label
 * and bar below them.
 */
#include "ui/forms/main/ProtocolPage.h"

namespace ui::forms {

ProtocolPage::ProtocolPage(ui::Form* f, ui::PageControl* pages)
    : TS4(f, "TS4", pages),
      Button11(f, "Button11", &TS4),
      Button12(f, "Button12", &TS4),
      BtnPoints(f, "BtnPoints", &TS4),
      BtnAutoVerification(f, "BtnAutoVerification", &TS4),
      Button13(f, "Button13", &TS4),
      BtnArchive(f, "BtnArchive", &TS4),
      LblRunProgress(f, "LblRunProgress", &TS4),
      PBRun(f, "PBRun", &TS4)
{
    TS4.setCaption(QStringLiteral("Протокол"));
    Button11.setCaption(QStringLiteral("Параметры имитационного участка..."));
    Button11.setGeometry(12, 12, 300, 26);
    // Button11 shares Button12's rectangle and is hidden, so only Button12 shows there.
    Button11.setVisible(false);
    Button12.setCaption(QStringLiteral("Параметры автоматического тестирования..."));
    Button12.setGeometry(12, 12, 300, 26);
    BtnPoints.setCaption(QStringLiteral("Набор поверочных точек..."));
    BtnPoints.setGeometry(12, 44, 300, 26);
    BtnAutoVerification.setCaption(QStringLiteral("Автоматическая поверка..."));
    BtnAutoVerification.setGeometry(12, 76, 300, 26);
    Button13.setCaption(QStringLiteral("Создать протокол..."));
    Button13.setGeometry(12, 108, 300, 26);
    BtnArchive.setCaption(QStringLiteral("Архив протоколов..."));
    BtnArchive.setGeometry(12, 140, 300, 26);
    // The progress label and bar start at 180, below the last button, which ends at 140 + 26 =
    // 166.
    LblRunProgress.setGeometry(12, 180, 400, 16);
    PBRun.setGeometry(12, 200, 400, 18);
}

}  // namespace ui::forms
