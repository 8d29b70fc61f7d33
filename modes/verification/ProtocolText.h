#pragma once
// The protocol as lines of plain text, for the protocol window; with the archive's seal of its
// record when it has one.
#include "modes/verification/Protocol.h"

#include <QStringList>

namespace verification {

QStringList protocolLines(const Protocol& protocol, const QString& seal = {});

}  // namespace verification
