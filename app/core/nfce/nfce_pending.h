#pragma once
// The documents this checkout signed for a sale and sent, or is about to send, while
// SEFAZ's answer is not recorded yet: <shop>/NFCe/Pendentes/<key>-nfe.xml, written before
// the number is committed to the sale row and removed once the row and the authorised
// file carry the answer. What is left there after a crash or a lost answer is settled
// by a query of its key. Any other file in the folder is not the checkout's and is left
// where it is.
//
// When the commit that records a document's number on its sale leaves no answer (the
// connection lost while committing), whether the row holds it is unknown: the entry stays,
// with <key>-venda.txt naming the sale, so that the next settling can tell a commit that
// never happened (the sale is there without the key) from a database restored from a copy
// older than the sale.
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/file_journal.h"

namespace app {

class NfcePendingJournal : public FileJournal {
 public:
  explicit NfcePendingJournal(const std::string& shopFolder);

  // The keys of the documents waiting, in name order: the entries named by 44 digits.
  std::vector<std::string> Chaves() const;

  // Notes that the commit recording the document of `chave` on sale `cupId` left no answer.
  void MarcarGravacaoIncerta(const std::string& chave, int cupId) const;
  // The sale so noted for `chave`; nothing when none was, or the note is not a sale's id.
  std::optional<int> VendaDaGravacaoIncerta(const std::string& chave) const;
  // Removes the entry of `chave` with its note.
  void Remover(const std::string& chave) const;

 private:
  FileJournal incertas_;
};

}  // namespace app
