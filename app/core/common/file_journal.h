#pragma once
// A folder of the shop that notes work still to finish after a stop: one small file per
// entry, "<name><suffix>", written whole and atomically, and removed once the work is
// done. The NFC-e documents waiting for SEFAZ's answer and the paid sales waiting for
// their document are noted this way.
#include <string>
#include <vector>

namespace app {

class FileJournal {
 public:
  FileJournal(std::string pasta, std::string sufixo);

  std::string Arquivo(const std::string& nome) const;
  // Writes the entry atomically (the folder is made when missing), replacing an earlier one.
  void Gravar(const std::string& nome, const std::string& texto) const;
  // Removes the entry; one that is not there is no error.
  void Remover(const std::string& nome) const;
  // The names of the entries, in name order; none while the folder does not exist.
  std::vector<std::string> Nomes() const;

 private:
  std::string pasta_;
  std::string sufixo_;
};

}  // namespace app
