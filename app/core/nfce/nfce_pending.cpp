/*
 * Keeps two file journals in one folder, told apart by suffix: the base class holds the signed
 * documents, and incertas_ holds small notes with a sale id under the same key. A note is written
 * by MarcarGravacaoIncerta, read back strictly by VendaDaGravacaoIncerta and removed along with
 * its document.
 */
#include "app/core/nfce/nfce_pending.h"

#include <charconv>
#include <filesystem>

#include "util/files.h"
#include "util/plain_text.h"

namespace app {

namespace {

constexpr std::size_t kDigitosDaChave = 44;
// The note holds a sale's id: ten digits at the most.
constexpr std::uintmax_t kMaiorNotaEmBytes = 10;

std::string Pasta(const std::string& shopFolder) {
  return util::JoinPath(util::JoinPath(shopFolder, "NFCe"), "Pendentes");
}

}  // namespace

NfcePendingJournal::NfcePendingJournal(const std::string& shopFolder)
    : FileJournal(Pasta(shopFolder), "-nfe.xml"), incertas_(Pasta(shopFolder), "-venda.txt") {}

std::vector<std::string> NfcePendingJournal::Chaves() const {
  std::vector<std::string> chaves = Nomes();
  std::erase_if(chaves, [](const std::string& nome) {
    return nome.size() != kDigitosDaChave || util::SomenteDigitos(nome) != nome;
  });
  return chaves;
}

void NfcePendingJournal::MarcarGravacaoIncerta(const std::string& chave, int cupId) const {
  incertas_.Gravar(chave, std::to_string(cupId));
}

std::optional<int> NfcePendingJournal::VendaDaGravacaoIncerta(const std::string& chave) const {
  // Only a small plain file is read: a link or anything else left there is no note.
  const std::string arquivo = incertas_.Arquivo(chave);
  std::error_code falha;
  // symlink_status does not follow links, so a link fails this test even when its target is a
  // regular file.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(arquivo, falha))) return std::nullopt;
  const std::uintmax_t tamanho = std::filesystem::file_size(arquivo, falha);
  if (falha || tamanho > kMaiorNotaEmBytes) return std::nullopt;
  const std::string texto = util::ReadTextFile(arquivo);
  int cupId = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), cupId);
  // The whole text must be one positive int: "12a", "123" followed by a line break, "0" and the
  // overflowing "9999999999" all give nothing.
  if (erro != std::errc() || fim != texto.data() + texto.size() || cupId <= 0) return std::nullopt;
  return cupId;
}

// If removing the document throws, the note is kept with it.
void NfcePendingJournal::Remover(const std::string& chave) const {
  FileJournal::Remover(chave);
  incertas_.Remover(chave);
}

}  // namespace app
