#include "app/core/nfce/nfce_pending.h"

#include "util/files.h"

namespace app {

NfcePendingJournal::NfcePendingJournal(const std::string& shopFolder)
    : FileJournal(util::JoinPath(util::JoinPath(shopFolder, "NFCe"), "Pendentes"), "-nfe.xml") {}

}  // namespace app
