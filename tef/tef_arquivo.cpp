/*
 * Keeps the content of a response as a sorted list of text lines without repeats, and moves it to
 * and from a file. Reads and writes by item build the same key prefix and find the line by binary
 * search, which works only while lines_ stays sorted. Add is the one place that inserts, and a
 * loaded file passes through it line by line, so the order of lines in the file does not matter.
 */
#include "tef/tef_arquivo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tef/tef_errors.h"
#include "util/cp1252.h"
#include "util/files.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A response holds a few receipts of a few kilobytes: a file past this is no response.
constexpr std::uintmax_t kTamanhoMaximo = 1024 * 1024;

// The separator belongs to the prefix so that a key matches only in full: "037-00" does not find
// "037-000 = 1050".
std::string PrefixOf(std::string_view key) { return std::string(key) + std::string(tef::kLineSeparator); }

}  // namespace

void TZOViTEFArquivo::Add(std::string line) {
  // The first position not below the new line keeps the order, and it is also where an equal line
  // would stand, so one comparison finds a repeat.
  const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
  if (at != lines_.end() && *at == line) return;
  lines_.insert(at, std::move(line));
}

int TZOViTEFArquivo::Find(std::string_view prefix) const {
  // A prefix sorts before every longer line that begins with it, so the first line not below the
  // prefix is the first match, or there is none.
  const auto at = std::lower_bound(lines_.begin(), lines_.end(), prefix,
                                   [](const std::string& line, std::string_view p) { return line < p; });
  if (at == lines_.end() || !std::string_view(*at).starts_with(prefix)) return -1;
  return static_cast<int>(at - lines_.begin());
}

void TZOViTEFArquivo::GravaInformacao(std::string_view Chave, std::string_view Informacao) {
  const std::string prefix = PrefixOf(Chave);
  const int found = Find(prefix);
  // The old line is erased and the new one inserted afresh, not overwritten in place, because a
  // new value can sort to another position.
  if (found >= 0) lines_.erase(lines_.begin() + found);
  if (!Informacao.empty()) Add(prefix + std::string(Informacao));
}

void TZOViTEFArquivo::GravaInformacao(std::string_view Chave, const TZOViInformacao& Informacao) {
  GravaInformacao(Chave, Informacao.AsString());
}

void TZOViTEFArquivo::GravaInformacao(int Identificacao, std::int16_t Sequencia, std::string_view Informacao) {
  GravaInformacao(tef::LineKey(Identificacao, Sequencia), Informacao);
}

void TZOViTEFArquivo::GravaInformacao(int Identificacao, std::int16_t Sequencia, const TZOViInformacao& Informacao) {
  GravaInformacao(tef::LineKey(Identificacao, Sequencia), Informacao.AsString());
}

TZOViTEFLinha TZOViTEFArquivo::LeLinha(int Identificacao, std::int16_t Sequencia) const {
  const std::string prefix = PrefixOf(tef::LineKey(Identificacao, Sequencia));
  const int found = Find(prefix);
  return TZOViTEFLinha(found >= 0 ? lines_[static_cast<std::size_t>(found)] : prefix + " ");
}

TZOViInformacao TZOViTEFArquivo::LeInformacao(int Identificacao, std::int16_t Sequencia) const {
  return LeLinha(Identificacao, Sequencia).Informacao();
}

TZOViTEFLinha TZOViTEFArquivo::Linha(int Index) const {
  if (Index < 0 || Index >= Count()) throw EZOViTEFErro("Linha " + std::to_string(Index) + " fora da lista");
  return TZOViTEFLinha(lines_[static_cast<std::size_t>(Index)]);
}

void TZOViTEFArquivo::GravarArquivo(const std::string& NomeArquivo) const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\r\n";
  try {
    // The text is built whole first, and a runtime_error from the write becomes EZOViTEFArquivo,
    // so callers need to catch only this layer's errors.
    util::WriteFileAtomic(NomeArquivo, text);
  } catch (const std::runtime_error& error) {
    throw EZOViTEFArquivo(error.what());
  }
}

void TZOViTEFArquivo::LeArquivo(const std::string& NomeArquivo) {
  Clear();
  if (!util::FileExists(NomeArquivo)) throw EZOViTEFArquivo("Arquivo: " + NomeArquivo + " não encontrado");
  std::error_code erro;
  const std::uintmax_t tamanho = std::filesystem::file_size(NomeArquivo, erro);
  // Checked before the read so that an oversized file is not loaded into memory. Exactly 1048576
  // bytes still passes, and when the size cannot be obtained the read decides.
  if (!erro && tamanho > kTamanhoMaximo)
    throw EZOViTEFArquivo("Arquivo: " + NomeArquivo + " com " + std::to_string(tamanho) +
                          " bytes, maior que o tamanho de uma resposta de TEF");
  std::string_view bytes;
  std::string lidos;
  try {
    lidos = util::ReadFileBytes(NomeArquivo);
  } catch (const std::runtime_error& error) {
    throw EZOViTEFArquivo(error.what());
  }
  // bytes is a view into lidos, which must stay unchanged while the view is in use. Dropping the
  // mark keeps it out of the first line's key.
  bytes = lidos;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const std::string texto = util::TextFromFileBytes(bytes);
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    // CR and LF each end a line, and empty pieces are skipped. With "A\r\nB", A is added at 0 to
    // 1, the empty piece at 2 is skipped, and B is added from 3 to the end.
    std::size_t fim = texto.find_first_of("\r\n", inicio);
    if (fim == std::string::npos) fim = texto.size();
    if (fim > inicio) Add(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
}
