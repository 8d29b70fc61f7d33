/*
 * Writes the archive window's list by streaming ProtocolSearch::forEach rows into a QSaveFile, one
 * CSV line per protocol, so the whole list is never held in memory. cell() flattens and quotes
 * each value, line() joins the cells with ';', ends the line with CRLF and encodes it as UTF-8,
 * and cellsOf() gives the column order that kColumns names.
 */
#include "modes/verification/archive/ProtocolListCsv.h"

#include <QDir>
#include <QSaveFile>

namespace verification::archive {

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
const QStringList kColumns{QStringLiteral("Номер"),        QStringLiteral("Дата и время"),    QStringLiteral("Тип прибора"),
                           QStringLiteral("Заводской номер"), QStringLiteral("Владелец"),     QStringLiteral("Поверитель"),
                           QStringLiteral("Заключение"),   QStringLiteral("Состояние")};

// As in the protocol's CSV: a cell with a separator or a quote is quoted; line breaks become
// spaces, so each protocol stays one line.
QString cell(QString text)
{
    // Line breaks are flattened before quoting is decided: "a\r\nb" becomes "a  b", with two
    // spaces.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')))
        return text;
    // Quotes are doubled inside the quotes: 5"x;2 becomes "5""x;2".
    return QLatin1Char('"') + text.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QByteArray line(const QStringList& cells)
{
    QStringList quoted;
    for (const QString& c : cells)
        quoted.append(cell(c));
    return (quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

QStringList cellsOf(const ProtocolRow& r)
{
    return {r.number,       r.started.toString(Qt::ISODate), r.meterType,          r.serialNumber,
            r.owner,        r.operatorName,                  conclusionText(r.conclusion), stateText(r.state)};
}
}  // namespace

QString exportProtocolList(const ArchiveDatabase& archive, const SearchFilter& filter, const QString& path)
{
    const QString failed = QStringLiteral("Не удалось записать список протоколов в файл %1").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed + QStringLiteral(": ") + file.errorString();
    // kBom goes only before the header row.
    file.write(kBom + line(kColumns));
    ProtocolSearch search(archive);
    // A write error is kept by the file and reported by commit().
    if (!search.forEach(filter, [&](const ProtocolRow& r) { file.write(line(cellsOf(r))); })) {
        // Nothing reaches the path: the earlier file of that name stays as it was.
        file.cancelWriting();
        return failed + QStringLiteral(": ") + search.error();
    }
    // commit() reports any write error kept during the loop, and only on success puts the new file
    // in place.
    if (!file.commit())
        return failed + QStringLiteral(": ") + file.errorString();
    return QString();
}

}  // namespace verification::archive
