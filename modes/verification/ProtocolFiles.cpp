/*
 * Saves a protocol as a PDF and a CSV side by side under one base name, built from the meter's
 * serial number and the run's start, in a folder created on demand.
 */
#include "modes/verification/ProtocolFiles.h"

#include "modes/verification/ProtocolCsv.h"
#include "modes/verification/ProtocolPdf.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace verification {

QString defaultProtocolFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Протоколы ЗТА");
}

QString protocolFileBase(const Protocol& protocol)
{
    static const QRegularExpression unusable(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString serial = protocol.meter.serialNumber.trimmed();
    // Each run of slash, backslash, colon, wildcard, quote, angle-bracket, pipe or whitespace
    // characters becomes one '-': "AB 12/3" becomes "AB-12-3".
    serial.replace(unusable, QStringLiteral("-"));
    // A serial made only of such characters collapses to a single "-", so it gets the placeholder
    // just as an empty one does.
    if (serial.isEmpty() || serial == QLatin1String("-"))
        serial = QStringLiteral("без-номера");
    return serial + QLatin1Char('_') + protocol.started.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
}

SavedProtocol saveProtocol(const Protocol& protocol, const QString& seal, const QString& folder)
{
    SavedProtocol saved;
    if (!QDir().mkpath(folder)) {
        saved.error = QStringLiteral("Не удалось создать папку протоколов %1").arg(QDir::toNativeSeparators(folder));
        return saved;
    }
    const QString base = QDir(folder).filePath(protocolFileBase(protocol));
    const QString pdf = base + QStringLiteral(".pdf");
    const QString csv = base + QStringLiteral(".csv");
    if (!writeProtocolPdf(protocol, seal, pdf)) {
        saved.error = QStringLiteral("Не удалось записать протокол в файл %1").arg(QDir::toNativeSeparators(pdf));
        return saved;
    }
    saved.files.append(pdf);
    QSaveFile file(csv);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written CSV; the PDF written before it stays listed in files.
    if (!file.open(QIODevice::WriteOnly) || file.write(protocolCsv(protocol, seal)) < 0 || !file.commit()) {
        saved.error = QStringLiteral("Не удалось записать протокол в файл %1").arg(QDir::toNativeSeparators(csv));
        return saved;
    }
    saved.files.append(csv);
    return saved;
}

}  // namespace verification
