/*
 * Records documents, events, voidings, CSCs and taxpayers in memory, and writes the first four to
 * a folder so that a restart finds them again. The Store methods read the facts back from the XML,
 * give the record the next NSU, write its file and index it; Load replays those files through the
 * same parsing and indexing. With an empty folder name nothing is read or written. No method takes
 * a lock, so callers must keep threads apart.
 */
#include "standins/sefaz/sefaz_state.h"

#include <openssl/rand.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "standins/sefaz/byte_text.h"
#include "standins/sefaz/document_facts.h"
#include "util/files.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

constexpr const char* kCscFile = "csc.tsv";
// The zero padding to a fixed width makes the order of the file names the order of the NSUs.
constexpr std::size_t kNsuDigits = 15;

// The separators keep numbers apart: serie 1 with nNF 23 and serie 12 with nNF 3 would otherwise
// both end in "123".
std::string NumberKey(const std::string& issuer, int model, int serie, int nNF) {
  return issuer + "|" + std::to_string(model) + "|" + std::to_string(serie) + "|" + std::to_string(nNF);
}

// Reads the counter from the last digits of a number: "135250000000042" with 10 digits gives 42.
// Text that is too short or not numeric gives 0, which leaves the caller's maximum as it was.
std::int64_t Sequence(const std::string& number, std::size_t digits) {
  if (number.size() < digits) return 0;
  try {
    return std::stoll(number.substr(number.size() - digits));
  } catch (const std::exception&) {
    return 0;
  }
}

[[noreturn]] void Unreadable(const std::string& path) {
  throw std::runtime_error("sefaz stand-in: record not readable: " + path);
}

}  // namespace

SefazState::SefazState(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  util::ForceDirectories(folder_);
  Load();
}

// Records are files "<NSU>-nfe-<receipt>.xml", "<NSU>-evento.xml" and "<NSU>-inut.xml",
// replayed in NSU order; the CSCs are lines "<CNPJ base>\t<id>\t<code>\t<1|0>".
void SefazState::Load() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  // Directory order is arbitrary. An event has to come after its document, or IndexEvent would
  // file it as unlinked.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    const std::int64_t nsu = Sequence(name.substr(0, kNsuDigits), kNsuDigits);
    // In "000000000000012-nfe-351000000000007" the NSU is 12 and the kind starts at position 16,
    // after the dash. The length test keeps substr from throwing on shorter names.
    const std::string kind = name.size() > kNsuDigits + 1 ? name.substr(kNsuDigits + 1) : std::string();
    const std::string xml = util::ReadFileBytes(file.string());
    if (kind.starts_with("nfe-")) {
      auto document = DocumentFromProc(xml);
      // A record that does not parse stops the start instead of being left out.
      if (!document) Unreadable(file.string());
      document->nsu = nsu;
      document->nRec = kind.substr(4);
      // The counters rise to the highest number found, so those given out later do not repeat a
      // recorded one.
      receiptSequence_ = std::max(receiptSequence_, Sequence(document->nRec, 12));
      protocolSequence_ = std::max(protocolSequence_, Sequence(document->nProt, 10));
      Index(std::move(*document));
    } else if (kind == "evento") {
      auto event = EventFromProc(xml);
      if (!event) Unreadable(file.string());
      event->nsu = nsu;
      protocolSequence_ = std::max(protocolSequence_, Sequence(event->nProt, 10));
      IndexEvent(std::move(*event));
    } else if (kind == "inut") {
      auto voiding = VoidingFromProc(xml);
      if (!voiding) Unreadable(file.string());
      voiding->nsu = nsu;
      protocolSequence_ = std::max(protocolSequence_, Sequence(voiding->nProt, 10));
      voidings_.push_back(std::move(*voiding));
    } else {
      // Files of another kind are passed over and do not raise nsu_.
      continue;
    }
    nsu_ = std::max(nsu_, nsu);
  }
  const std::string cscPath = util::JoinPath(folder_, kCscFile);
  if (!util::FileExists(cscPath)) return;
  for (const std::string& line : util::Split(util::ReadTextFile(cscPath), '\n')) {
    const auto fields = util::Split(line, '\t');
    // Also skips the empty piece after the last line's newline.
    if (fields.size() != 4) continue;
    cscs_[fields[0]].push_back({IntegerOf(fields[1]), fields[2], fields[3] == "1"});
  }
}

void SefazState::Persist(std::int64_t nsu, const std::string& kind, const std::string& xml) const {
  if (folder_.empty()) return;
  util::WriteFileAtomic(util::JoinPath(folder_, ZeroPadded(nsu, kNsuDigits) + "-" + kind + ".xml"), xml);
}

// Rewrites the whole file from memory, so it has to run after the change it is to save.
void SefazState::SaveCscs() const {
  if (folder_.empty()) return;
  std::string text;
  for (const auto& [base, codes] : cscs_)
    for (const Csc& csc : codes)
      text += base + "\t" + std::to_string(csc.id) + "\t" + csc.code + "\t" + (csc.active ? "1" : "0") + "\n";
  util::WriteFileAtomic(util::JoinPath(folder_, kCscFile), text, true);
}

void SefazState::Index(IssuedDocument document) {
  // Refers into the document, so the indexes below are filled before it is moved away.
  const DocumentFacts& facts = document.facts;
  numbers_[NumberKey(facts.issuer, facts.model, facts.serie, facts.nNF)] = facts.key;
  // -1 stands for the document itself; an event has its position in the document's list here.
  byNsu_[document.nsu] = {facts.key, -1};
  const std::string key = facts.key;
  documents_[key] = std::move(document);
}

void SefazState::IndexEvent(RegisteredEvent event) {
  const auto document = documents_.find(event.facts.key);
  if (document == documents_.end()) {
    // An event whose document is not recorded gets no entry in byNsu_, so EntriesAfter does not
    // list it; EventsOf still finds it.
    unlinkedEvents_[event.facts.key].push_back(std::move(event));
    return;
  }
  // The size before the push is the new event's position: the third event of a document gets 2.
  byNsu_[event.nsu] = {event.facts.key, static_cast<int>(document->second.events.size())};
  document->second.events.push_back(std::move(event));
}

const IssuedDocument* SefazState::Document(const std::string& key) const {
  const auto found = documents_.find(key);
  return found == documents_.end() ? nullptr : &found->second;
}

const IssuedDocument* SefazState::DocumentNumbered(const std::string& issuer, int model, int serie, int nNF) const {
  const auto found = numbers_.find(NumberKey(issuer, model, serie, nNF));
  return found == numbers_.end() ? nullptr : Document(found->second);
}

const IssuedDocument& SefazState::StoreDocument(const std::string& nfeProc, const std::string& nRec) {
  auto document = DocumentFromProc(nfeProc);
  if (!document) throw std::logic_error("sefaz stand-in: the nfeProc it built does not read back");
  document->nsu = ++nsu_;
  document->nRec = nRec;
  Persist(document->nsu, "nfe-" + nRec, nfeProc);
  const std::string key = document->Key();
  Index(std::move(*document));
  return documents_.at(key);
}

const RegisteredEvent& SefazState::StoreEvent(const std::string& procEventoNFe) {
  auto event = EventFromProc(procEventoNFe);
  if (!event) throw std::logic_error("sefaz stand-in: the procEventoNFe it built does not read back");
  event->nsu = ++nsu_;
  Persist(event->nsu, "evento", procEventoNFe);
  // Copied because the event is moved into the index on the next line, and the key is needed to
  // find it there.
  const std::string key = event->facts.key;
  IndexEvent(std::move(*event));
  const auto document = documents_.find(key);
  // IndexEvent appends to one of two lists, so the new event is the last of whichever holds it.
  return document != documents_.end() ? document->second.events.back() : unlinkedEvents_.at(key).back();
}

// Lists the events stored with the document first, then the unlinked ones. The pointers lead into
// the state, so use them before anything more is stored.
std::vector<const RegisteredEvent*> SefazState::EventsOf(const std::string& key) const {
  std::vector<const RegisteredEvent*> events;
  if (const IssuedDocument* document = Document(key))
    for (const RegisteredEvent& event : document->events) events.push_back(&event);
  if (const auto unlinked = unlinkedEvents_.find(key); unlinked != unlinkedEvents_.end())
    for (const RegisteredEvent& event : unlinked->second) events.push_back(&event);
  return events;
}

const Voiding& SefazState::StoreVoiding(const std::string& procInutNFe) {
  auto voiding = VoidingFromProc(procInutNFe);
  if (!voiding) throw std::logic_error("sefaz stand-in: the procInutNFe it built does not read back");
  // Voidings share the NSU sequence but are not entered in byNsu_, so EntriesAfter passes over
  // their numbers.
  voiding->nsu = ++nsu_;
  Persist(voiding->nsu, "inut", procInutNFe);
  voidings_.push_back(std::move(*voiding));
  return voidings_.back();
}

// For cUF 35 in 2025 and sequence 42 this gives "135250000000042". Load takes the last 10 digits
// back as the sequence, so the two must agree on that width. A new year does not restart the
// count.
std::string SefazState::NextProtocol(int cUF, EpochSeconds now) {
  const std::string year = FormatDateTime(now, 0).substr(2, 2);
  return "1" + ZeroPadded(cUF, 2) + year + ZeroPadded(++protocolSequence_, 10);
}

// For cUF 35 and sequence 7 this gives "351000000000007"; Load reads back the last 12 digits.
std::string SefazState::NextReceipt(int cUF) { return ZeroPadded(cUF, 2) + "1" + ZeroPadded(++receiptSequence_, 12); }

// Receipts stay in memory: Load restores the receipt number of each document, but not the receipts
// themselves.
Receipt& SefazState::AddReceipt(Receipt receipt) {
  const std::string nRec = receipt.nRec;
  return receipts_[nRec] = std::move(receipt);
}

Receipt* SefazState::FindReceipt(const std::string& nRec) {
  const auto found = receipts_.find(nRec);
  return found == receipts_.end() ? nullptr : &found->second;
}

// An id already known for this base is replaced in place, so an id occurs once in a base's list
// filled this way.
void SefazState::RegisterCsc(const std::string& cnpjBase, Csc csc) {
  auto& codes = cscs_[cnpjBase];
  const auto same = std::find_if(codes.begin(), codes.end(), [&](const Csc& known) { return known.id == csc.id; });
  if (same != codes.end())
    *same = std::move(csc);
  else
    codes.push_back(std::move(csc));
  SaveCscs();
}

std::vector<Csc> SefazState::Cscs(const std::string& cnpjBase) const {
  const auto found = cscs_.find(cnpjBase);
  return found == cscs_.end() ? std::vector<Csc>() : found->second;
}

// A revoked code is returned too, marked inactive, so the caller can tell it from an unknown one.
std::optional<KnownCsc> SefazState::FindCsc(const std::string& cnpjBase, int id) const {
  for (const Csc& csc : Cscs(cnpjBase))
    if (csc.id == id) return KnownCsc{csc.code, csc.active};
  return std::nullopt;
}

Csc SefazState::NewCsc(const std::string& cnpjBase) {
  int id = 0;
  // Revoked codes count as well, so their ids are not given out again: ids 1 and 3 lead to 4, and
  // an empty list to 1.
  for (const Csc& csc : Cscs(cnpjBase)) id = std::max(id, csc.id);
  unsigned char random[18];
  RAND_bytes(random, sizeof random);
  // The 18 random bytes become 36 hexadecimal characters.
  Csc csc{id + 1, UpperHex(std::string_view(reinterpret_cast<const char*>(random), sizeof random)), true};
  RegisterCsc(cnpjBase, csc);
  return csc;
}

// Id and code must both match a code that is still active, so revoking it a second time returns
// false. The entry is kept and saved as inactive.
bool SefazState::RevokeCsc(const std::string& cnpjBase, int id, const std::string& code) {
  auto& codes = cscs_[cnpjBase];
  const auto found = std::find_if(codes.begin(), codes.end(),
                                  [&](const Csc& csc) { return csc.id == id && csc.code == code && csc.active; });
  if (found == codes.end()) return false;
  found->active = false;
  SaveCscs();
  return true;
}

void SefazState::RegisterTaxpayer(Taxpayer taxpayer) { taxpayers_.push_back(std::move(taxpayer)); }

// One matching identifier is enough, and the taxpayer registered first wins. Empty arguments are
// skipped; otherwise a missing CPF would match a taxpayer recorded without one.
const Taxpayer* SefazState::FindTaxpayer(const std::string& cnpj, const std::string& cpf, const std::string& ie) const {
  for (const Taxpayer& taxpayer : taxpayers_)
    if ((!cnpj.empty() && taxpayer.cnpj == cnpj) || (!cpf.empty() && taxpayer.cpf == cpf) ||
        (!ie.empty() && taxpayer.ie == ie))
      return &taxpayer;
  return nullptr;
}

std::vector<DistributionEntry> SefazState::EntriesAfter(std::int64_t nsu) const {
  std::vector<DistributionEntry> entries;
  // Starts strictly after the given NSU: with 4, 5, 7 and 8 indexed, asking after 5 gives 7 and 8.
  for (auto it = byNsu_.upper_bound(nsu); it != byNsu_.end(); ++it) {
    const IssuedDocument& document = documents_.at(it->second.first);
    const int event = it->second.second;
    // An event's entry carries its document as well; a null event marks the entry of the document
    // itself. Both pointers lead into the state.
    entries.push_back({it->first, &document, event < 0 ? nullptr : &document.events[static_cast<std::size_t>(event)]});
  }
  return entries;
}

}  // namespace sefaz_standin
