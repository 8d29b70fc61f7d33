#pragma once
// The protocol as a printable document: the same text the protocol window shows, laid out as
// HTML, and written to a PDF file with Qt's own PDF writer. Needs a QGuiApplication (fonts).
#include "modes/verification/Protocol.h"

namespace verification {

// `seal`: the archive's seal of the protocol's record, printed under it; empty for none.
QString protocolHtml(const Protocol& protocol, const QString& seal);
// False when the file could not be written.
bool writeProtocolPdf(const Protocol& protocol, const QString& seal, const QString& path);

}  // namespace verification
