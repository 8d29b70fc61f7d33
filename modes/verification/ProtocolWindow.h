#pragma once
// What every protocol window does: shows a protocol (with the archive's seal of its record),
// and saves it as PDF and CSV for the operator, telling where the files went or why they did
// not.
#include "modes/verification/Protocol.h"
#include "ui/forms/ProtocolForm.h"

namespace verification {

void showProtocol(ui::forms::ProtocolForm& form, const Protocol& protocol, const QString& seal);
void saveProtocolForOperator(const Protocol& protocol, const QString& seal, const QString& folder);

}  // namespace verification
