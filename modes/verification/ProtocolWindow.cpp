/*
 * Shows a protocol's text lines in the form's memo, and saves the protocol's files, telling the
 * operator either the error or the names of the files written.
 */
#include "modes/verification/ProtocolWindow.h"

#include "modes/verification/ProtocolFiles.h"
#include "modes/verification/ProtocolText.h"
#include "ui/model/Dialogs.h"

#include <QDir>

namespace verification {

void showProtocol(ui::forms::ProtocolForm& form, const Protocol& protocol, const QString& seal)
{
    // The memo is cleared first, so showing a second protocol does not append to the first one.
    form.MemoProtocol.clear();
    for (const QString& line : protocolLines(protocol, seal))
        form.MemoProtocol.add(line);
    form.show();
}

void saveProtocolForOperator(const Protocol& protocol, const QString& seal, const QString& folder)
{
    const SavedProtocol saved = saveProtocol(protocol, seal, folder);
    // A non-empty error means the save failed; the operator sees only that text, with no list of
    // files.
    if (!saved.error.isEmpty()) {
        ui::dialogs().message(saved.error, ui::Icon::Error);
        return;
    }
    QStringList names;
    for (const QString& f : saved.files)
        names.append(QDir::toNativeSeparators(f));
    // Each saved file goes on its own line, with the platform's separators.
    ui::dialogs().message(QStringLiteral("Протокол сохранён:\r") + names.join(QLatin1Char('\r')));
}

}  // namespace verification
