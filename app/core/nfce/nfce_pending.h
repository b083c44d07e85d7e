#pragma once
// The documents this checkout signed for a sale and sent, or is about to send, while
// SEFAZ's answer is not recorded yet: <shop>/NFCe/Pendentes/<key>-nfe.xml, written before
// the number is committed to the sale row and removed once the row and the authorised
// file carry the answer. What is left there after a crash or a lost answer is settled
// by a query of its key. Any other file in the folder is not the checkout's and is left
// where it is.
#include <string>
#include <vector>

#include "app/core/common/file_journal.h"

namespace app {

class NfcePendingJournal : public FileJournal {
 public:
  explicit NfcePendingJournal(const std::string& shopFolder);

  // The keys of the documents waiting, in name order: the entries named by 44 digits.
  std::vector<std::string> Chaves() const;
};

}  // namespace app
