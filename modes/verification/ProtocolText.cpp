/*
 * Builds the protocol as plain text lines: the title and header fields, one line per planned
 * point, one per check row, then either the conclusion or the reason the run stopped, and last the
 * seal when one is given. Two helpers do the shared formatting: one prints numbers with a fixed
 * count of decimals, the other turns an optional pass flag into a verdict word.
 */
#include "modes/verification/ProtocolText.h"

namespace verification {

namespace {
// Always prints fixed-point with no exponent; for example, fixed(1.23456) gives "1.235" and
// fixed(2.0, 2) gives "2.00".
QString fixed(double v, int decimals = 3)
{
    return QString::number(v, 'f', decimals);
}

QString verdict(std::optional<bool> passed)
{
    // No value means the result was not judged, which is a different case from a failed result.
    if (!passed)
        return QStringLiteral("без оценки");
    return *passed ? QStringLiteral("соответствует") : QStringLiteral("не соответствует");
}

QString checkLine(const QString& caption, const Comparison& c)
{
    // Reference and measured values are printed to 4 decimals, the error to 3, and the permissible
    // limit to 2.
    return QStringLiteral("%1: эталон %2, прибор %3, погрешность %4 % (допустимая %5 %) — %6")
        .arg(caption, fixed(c.reference, 4), fixed(c.measured, 4), fixed(c.errorPct()), fixed(c.permissiblePct, 2),
             verdict(c.passed()));
}
}  // namespace

QStringList protocolLines(const Protocol& p, const QString& seal)
{
    QStringList lines{protocolTitle(p),
                      QStringLiteral("Дата и время: ") + p.started.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                      QStringLiteral("Стенд: ") + p.bench,
                      QStringLiteral("Тип прибора: ") + p.meterType,
                      QStringLiteral("Заводской номер: ") + p.meter.serialNumber,
                      QStringLiteral("Владелец: ") + p.meter.owner,
                      QStringLiteral("Поверитель: ") + p.meter.operatorName,
                      QStringLiteral("Число автоциркуляций: %1, задержка dT: %2 нс")
                          .arg(p.autoCirculations)
                          .arg(fixed(p.delayNs))};
    for (const PointResult& point : p.points) {
        QString line = QStringLiteral("Точка %1 м3/ч").arg(point.point);
        if (point.imitatedFlow)
            line += QStringLiteral(" (имитация %1)").arg(fixed(*point.imitatedFlow));
        // A point that has no measurement gets the NotMeasured caption in place of its statistics,
        // so mean() and errorPct() are never printed for it.
        if (point.measured())
            line += QStringLiteral(": показаний %1, среднее %2, мин. %3, макс. %4, погрешность %5 % (допустимая %6 %) — %7")
                        .arg(point.readings.size())
                        .arg(fixed(point.mean()), fixed(point.minimum()), fixed(point.maximum()), fixed(point.errorPct()),
                             fixed(point.permissiblePct, 2), verdict(point.passed()));
        else
            line += QStringLiteral(": ") + caption::NotMeasured;
        lines.append(line);
    }
    // A row without a comparison was not done; notDoneText(row.skipped) gives the reason in place
    // of the numbers.
    for (const CheckRow& row : checkRows(p))
        lines.append(row.comparison ? checkLine(row.caption, *row.comparison)
                                    : row.caption + QStringLiteral(": ") + notDoneText(row.skipped));
    // An incomplete run gives no conclusion at all; conclusion() is read only for a complete run.
    if (!p.complete)
        lines.append(QStringLiteral("Поверка не завершена: %1. Заключение не выносится.").arg(p.incompleteReason));
    else
        lines.append(QStringLiteral("Заключение: ") + conclusionText(p.conclusion()));
    // An empty seal adds no seal line.
    if (!seal.isEmpty())
        lines.append(caption::Seal + QStringLiteral(": ") + seal);
    return lines;
}

}  // namespace verification
