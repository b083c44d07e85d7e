#pragma once
// The documents this checkout signed for a sale and sent, or is about to send, while
// SEFAZ's answer is not recorded yet: <shop>/NFCe/Pendentes/<key>-nfe.xml, written before
// the number is committed to the sale row and removed once the row and the authorised
// file carry the answer. What is left there after a crash or a lost answer is settled
// by a query of its key.
#include <string>
#include <vector>

namespace app {

class NfcePendingJournal {
 public:
  explicit NfcePendingJournal(std::string shopFolder);

  std::string Arquivo(const std::string& chave) const;
  // Writes the signed document atomically (the folder is made when missing).
  void Gravar(const std::string& chave, const std::string& xml) const;
  // The keys of the documents waiting, in name order.
  std::vector<std::string> Chaves() const;
  void Remover(const std::string& chave) const;

 private:
  std::string pasta_;
};

}  // namespace app
