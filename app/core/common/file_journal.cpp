/*
 * Keeps each entry as a file in one folder, its name being the entry's name plus the suffix.
 * Arquivo builds that path for writing and removing, and Nomes takes the suffix off again.
 */
#include "app/core/common/file_journal.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "util/files.h"

namespace app {

FileJournal::FileJournal(std::string pasta, std::string sufixo)
    : pasta_(std::move(pasta)), sufixo_(std::move(sufixo)) {}

std::string FileJournal::Arquivo(const std::string& nome) const { return util::JoinPath(pasta_, nome + sufixo_); }

void FileJournal::Gravar(const std::string& nome, const std::string& texto) const {
  util::ForceDirectories(pasta_);
  util::WriteFileAtomic(Arquivo(nome), texto);
}

void FileJournal::Remover(const std::string& nome) const {
  // With an error code, remove does not throw when the system refuses; the entry then stays and
  // Nomes lists it again.
  std::error_code erro;
  std::filesystem::remove(Arquivo(nome), erro);
}

std::vector<std::string> FileJournal::Nomes() const {
  std::vector<std::string> nomes;
  // A folder that cannot be opened gives an empty iteration instead of an exception.
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta_, erro)) {
    const std::string arquivo = entrada.path().filename().string();
    if (entrada.is_regular_file() && arquivo.ends_with(sufixo_))
      nomes.push_back(arquivo.substr(0, arquivo.size() - sufixo_.size()));
  }
  // Directory iteration has no defined order.
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

}  // namespace app
