#include "app/core/nfce/nfce_pending.h"

#include "util/files.h"
#include "util/plain_text.h"

namespace app {

namespace {

constexpr std::size_t kDigitosDaChave = 44;

}  // namespace

NfcePendingJournal::NfcePendingJournal(const std::string& shopFolder)
    : FileJournal(util::JoinPath(util::JoinPath(shopFolder, "NFCe"), "Pendentes"), "-nfe.xml") {}

std::vector<std::string> NfcePendingJournal::Chaves() const {
  std::vector<std::string> chaves = Nomes();
  std::erase_if(chaves, [](const std::string& nome) {
    return nome.size() != kDigitosDaChave || util::SomenteDigitos(nome) != nome;
  });
  return chaves;
}

}  // namespace app
