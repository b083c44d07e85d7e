#pragma once
// The stand-in's memory: the documents, events and voidings it recorded, the receipts
// of batches still to be fetched, the consumer security codes (CSC) it knows and the
// taxpayer register. With a data folder every record is also written there as its XML
// (one file per record, named by its sequence number, NSU) and read back at start, so a
// restarted program remembers what it authorised.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "standins/sefaz/qr_code_check.h"
#include "standins/sefaz/stored_records.h"

namespace sefaz_standin {

struct Receipt {
  std::string nRec;
  std::string transmitterCnpj;         // CNPJ of the client certificate that sent the batch
  std::vector<std::string> protocols;  // protNFe elements, in batch order
  int pollsLeft = 0;                   // queries answered 105 before the result
};

struct Csc {
  int id = 0;
  std::string code;
  bool active = true;
};

struct Taxpayer {
  std::string uf;
  std::string cnpj;
  std::string cpf;
  std::string ie;
  std::string name;
};

// A record the distribution service may hand out: a document, or one of its events.
struct DistributionEntry {
  std::int64_t nsu = 0;
  const IssuedDocument* document = nullptr;
  const RegisteredEvent* event = nullptr;  // nullptr for the document itself
};

class SefazState {
 public:
  // Reads every record of `folder` (created when missing); an empty folder name keeps the
  // state in memory only. Throws std::runtime_error when a record cannot be read.
  explicit SefazState(std::string folder);

  const IssuedDocument* Document(const std::string& key) const;
  const IssuedDocument* DocumentNumbered(const std::string& issuer, int model, int serie, int nNF) const;
  // Records an nfeProc (authorised or denied) that came in the batch of receipt `nRec`.
  const IssuedDocument& StoreDocument(const std::string& nfeProc, const std::string& nRec);
  // Records a registered event; one of a key the stand-in never saw (EPEC) is kept apart.
  const RegisteredEvent& StoreEvent(const std::string& procEventoNFe);
  std::vector<const RegisteredEvent*> EventsOf(const std::string& key) const;
  const Voiding& StoreVoiding(const std::string& procInutNFe);
  const std::vector<Voiding>& Voidings() const { return voidings_; }

  // The next protocol number, 15 digits: "1", the state, the year's two digits and a
  // sequence of ten; and the next receipt number: the state, "1" and a sequence of twelve.
  std::string NextProtocol(int cUF, EpochSeconds now);
  std::string NextReceipt(int cUF);
  Receipt& AddReceipt(Receipt receipt);
  Receipt* FindReceipt(const std::string& nRec);

  // CSCs of a CNPJ base; Register replaces one of the same identifier.
  void RegisterCsc(const std::string& cnpjBase, Csc csc);
  std::vector<Csc> Cscs(const std::string& cnpjBase) const;
  std::optional<KnownCsc> FindCsc(const std::string& cnpjBase, int id) const;
  // A new active code with the next identifier.
  Csc NewCsc(const std::string& cnpjBase);
  bool RevokeCsc(const std::string& cnpjBase, int id, const std::string& code);

  void RegisterTaxpayer(Taxpayer taxpayer);
  const Taxpayer* FindTaxpayer(const std::string& cnpj, const std::string& cpf, const std::string& ie) const;

  // The records after `nsu`, oldest first; and the last sequence number given.
  std::vector<DistributionEntry> EntriesAfter(std::int64_t nsu) const;
  std::int64_t LastNsu() const { return nsu_; }

 private:
  void Load();
  void Persist(std::int64_t nsu, const std::string& kind, const std::string& xml) const;
  void SaveCscs() const;
  void Index(IssuedDocument document);
  void IndexEvent(RegisteredEvent event);

  std::string folder_;
  std::map<std::string, IssuedDocument> documents_;                     // by key
  std::map<std::string, std::string> numbers_;                          // issuer|model|serie|nNF -> key
  std::map<std::int64_t, std::pair<std::string, int>> byNsu_;           // NSU -> key, event index (-1: document)
  std::map<std::string, std::vector<RegisteredEvent>> unlinkedEvents_;  // by key
  std::vector<Voiding> voidings_;
  std::map<std::string, Receipt> receipts_;
  std::map<std::string, std::vector<Csc>> cscs_;
  std::vector<Taxpayer> taxpayers_;
  std::int64_t nsu_ = 0;
  std::int64_t protocolSequence_ = 0;
  std::int64_t receiptSequence_ = 0;
};

}  // namespace sefaz_standin
