/*
 * Obtains the buyer's document and settles whether the sale issues an NFC-e, keeping both results
 * on the sale screen. A captured text is first stored in lblDocumento; ValidateUntilAccepted then
 * passes it to validar_cpfcnpj, which repeats its own box for wrong check digits, while the outer
 * loop handles a wrong length.
 */
#include "app/core/finish/buyer_document.h"

#include <optional>

#include "app/core/common/vorn_utils.h"
#include "app/core/nfce/nfce_settings.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/sale/sale_settings.h"
#include "util/files.h"
#include "util/strings.h"

namespace app {

namespace {

// Zeros pass the check-digit test (a sum of 0 gives "0" twice), so they can stand for "no
// document" and are cleared at the end of validar_cpfcnpj.
constexpr const char* kElevenZeros = "00000000000";
constexpr const char* kFourteenZeros = "00000000000000";

// One document kind: its length, its check, its box and the zeros that mean "none".
struct DocumentKind {
  std::size_t length;
  bool (*check)(std::string_view);
  const char* box;
  const char* zeros;
};
const DocumentKind kCPF{11, verificar_CPF, "CPF", kElevenZeros};
const DocumentKind kCNPJ{14, verificar_CNPJ, "CNPJ", kFourteenZeros};

}  // namespace

BuyerDocument::BuyerDocument(SaleScreen& screen, db::Connection& connection, Prompter& prompter, TefTerminal& tef,
                             std::string shopFolder)
    : screen_(screen), connection_(connection), prompter_(prompter), tef_(tef), shopFolder_(std::move(shopFolder)) {}

void BuyerDocument::perguntar_CPFCNPJ() {
  // Runs after every item added: the screen's own state is checked before the database
  // and the settings file, which only the sale's first item needs.
  if (screen_.itens.RowCount() >= 2) return;
  if (!util::Trim(screen_.lblDocumento).empty() || screen_.issuesNfce) return;
  if (LerConfiguracaoVenda(connection_).imprimirSoNFCe) return;
  if (!util::FileExists(NfceIniPath({shopFolder_, {}, {}}))) return;
  if (!prompter_.Ask("CPF/CNPJ na NOTA?")) return;
  screen_.lblDocumento = Solicitar_CPFCNPJ();
  // An empty capture is accepted too: it leaves no document but sets issuesNfce.
  ValidateUntilAccepted();
}

std::string BuyerDocument::Solicitar_CPFCNPJ() {
  if (LerConfiguracaoVenda(connection_).ativarTEF) return tef_.ObterCPF();
  return remover_pontuacao(prompter_.Input("CPF/CNPJ", "CPF/CNPJ", "").value_or(""));
}

bool BuyerDocument::validar_cpfcnpj(const std::string& vDoc) {
  std::string doc = util::Trim(vDoc);
  if (doc.empty()) {
    screen_.issuesNfce = true;
    doc = kElevenZeros;
  } else {
    doc = remover_pontuacao(doc);
  }
  const DocumentKind* kind = doc.size() == kCPF.length ? &kCPF : doc.size() == kCNPJ.length ? &kCNPJ : nullptr;
  if (!kind) return false;
  bool valid = kind->check(doc);
  // vDoc may be lblDocumento itself, as in ValidateUntilAccepted, so it must not be read after
  // this write.
  if (valid && !util::Trim(vDoc).empty()) screen_.lblDocumento = doc;
  // The kind stays fixed in this loop: an 11-digit text that fails, such as 11144477736, is asked
  // again as a CPF only.
  while (!valid) {
    const std::string answer = util::Trim(remover_pontuacao(prompter_.Input(kind->box, kind->box, doc).value_or("")));
    screen_.lblDocumento = answer;
    valid = kind->check(screen_.lblDocumento);
    // Giving up leaves valid false, so issuesNfce keeps the value it had.
    if (!valid && (answer == "0" || answer.empty())) {
      screen_.lblDocumento = kind->zeros;
      break;
    }
  }
  if (valid) screen_.issuesNfce = true;
  if (screen_.lblDocumento == kElevenZeros || screen_.lblDocumento == kFourteenZeros) screen_.lblDocumento.clear();
  return true;
}

void BuyerDocument::ValidateUntilAccepted() {
  while (!validar_cpfcnpj(screen_.lblDocumento)) {
    const std::optional<std::string> answer = prompter_.Input("CPF/CNPJ", "CPF/CNPJ", screen_.lblDocumento);
    const std::string doc = util::Trim(remover_pontuacao(answer.value_or("")));
    if (doc.empty() || doc == "0") {
      screen_.lblDocumento.clear();
      return;
    }
    // The new text chooses its kind afresh, so a CNPJ may replace a mistyped CPF.
    screen_.lblDocumento = doc;
  }
}

}  // namespace app
