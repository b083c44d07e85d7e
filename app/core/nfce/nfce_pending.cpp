#include "app/core/nfce/nfce_pending.h"

#include <algorithm>
#include <filesystem>

#include "util/files.h"

namespace app {

namespace {

constexpr std::string_view kSufixo = "-nfe.xml";

}  // namespace

NfcePendingJournal::NfcePendingJournal(std::string shopFolder)
    : pasta_(util::JoinPath(util::JoinPath(shopFolder, "NFCe"), "Pendentes")) {}

std::string NfcePendingJournal::Arquivo(const std::string& chave) const {
  return util::JoinPath(pasta_, chave + std::string(kSufixo));
}

void NfcePendingJournal::Gravar(const std::string& chave, const std::string& xml) const {
  util::ForceDirectories(pasta_);
  util::WriteFileAtomic(Arquivo(chave), xml);
}

std::vector<std::string> NfcePendingJournal::Chaves() const {
  std::vector<std::string> chaves;
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta_, erro)) {
    const std::string nome = entrada.path().filename().string();
    if (entrada.is_regular_file() && nome.ends_with(kSufixo))
      chaves.push_back(nome.substr(0, nome.size() - kSufixo.size()));
  }
  std::sort(chaves.begin(), chaves.end());
  return chaves;
}

void NfcePendingJournal::Remover(const std::string& chave) const {
  std::error_code erro;
  std::filesystem::remove(Arquivo(chave), erro);
}

}  // namespace app
