#pragma once
// The tag language of the receipt printer: 78 registrations in their order, with their help
// texts (the name "<qrcode>" is registered twice; the first registration is the one found).
#include "devices/printer/tag_processor.h"

namespace devices {

void RegistrarTagsPosPrinter(TZOViTagProcessor& processor);

}  // namespace devices
