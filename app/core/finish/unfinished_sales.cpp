/*
 * Remembers paid sales that still lack their NFC-e and offers to finish them. PaidSaleJournal
 * keeps one small ini text per sale; UnfinishedSales reads those notes, compares each with the
 * sale's current row in the database, and then leaves the note, removes it or asks the operator.
 * The note is what makes a sale come up again, so it is removed only after the step that makes it
 * unnecessary has succeeded. Errors on one sale are logged and the next sale is still handled.
 */
#include "app/core/finish/unfinished_sales.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "app/core/common/audit_log.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/nfce/nfce_settings.h"
#include "dfe/base/mascaras.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kVenda = "Venda";
constexpr const char* kPagamento = "Pagamento";
constexpr const char* kFalhaVendaPaga = "Falha ao Emitir NFCe de Venda Paga";

// The format LerNota reads back: section and key names must stay the same in both. Payments are
// numbered from 1 without gaps, and values carry four decimals rather than the two shown to the
// operator.
std::string TextoDaNota(const PaidSaleNote& nota) {
  std::string texto = std::string("[") + kVenda + "]\nDocumento=" + nota.documento + "\n";
  for (std::size_t i = 0; i < nota.pagamentos.size(); ++i) {
    texto += "\n[" + std::string(kPagamento) + std::to_string(i + 1) + "]\nDescricao=" + nota.pagamentos[i].descricao +
             "\nValor=" + nota.pagamentos[i].valor.ToString(4) + "\n";
  }
  return texto;
}

// The CUP_ID comes from the file's name, since the text itself does not hold it. An exception here
// makes Notas leave the whole note out, so a sale is not offered with only some of its payments.
PaidSaleNote LerNota(int cupId, const std::string& arquivo) {
  const util::IniFile ini = util::IniFile::FromText(util::ReadTextFile(arquivo));
  PaidSaleNote nota{cupId, ini.ReadString(kVenda, "Documento"), {}};
  // Reading ends at the first missing number: with Pagamento1 and Pagamento3 present, only the
  // first is read.
  for (int i = 1; ini.SectionExists(kPagamento + std::to_string(i)); ++i) {
    const std::string secao = kPagamento + std::to_string(i);
    nota.pagamentos.push_back(
        {ini.ReadString(secao, "Descricao"), util::Currency::Parse(ini.ReadString(secao, "Valor"))});
  }
  return nota;
}

// "R$ 32,40, paga em 31/01/2026 10:30, CPF 529.982.247-25": what names the sale to the operator.
std::string DescricaoDaVenda(const PaidSaleNote& nota, const db::ResultSet& venda) {
  std::string texto = "R$ " + util::FormatMoneyBR(venda(0, "CUP_TOT_CUPOM").AsCurrency(), 2) + ", paga em " +
                      venda(0, "CUP_DTA_EMISSAO").AsDateTime().Format("dd/mm/yyyy hh:nn");
  // Only the length decides the label: 14 characters are a CNPJ, any other length is shown as a
  // CPF.
  if (!nota.documento.empty())
    texto += (nota.documento.size() == 14 ? ", CNPJ " : ", CPF ") + dfe::MascararCNPJouCPF(nota.documento);
  return texto;
}

// The sale's row as the NFC-e reads it: totals, discount and change as posted.
SaleRecord RegistroDaVenda(int cupId, const db::ResultSet& venda) {
  // Each column read here must be in the SELECT of Oferecer; fields not set keep the defaults of
  // SaleRecord.
  SaleRecord registro;
  registro.cupId = cupId;
  registro.cupPedido = static_cast<int>(venda(0, "CUP_PEDIDO").AsInteger());
  registro.venId = static_cast<int>(venda(0, "VEN_ID").AsInteger());
  registro.status = venda(0, "CUP_STATUS").AsString();
  registro.dtaEmissao = venda(0, "CUP_DTA_EMISSAO").AsDateTime();
  registro.totDesconto = venda(0, "CUP_TOT_DESCONTO").AsCurrency();
  registro.totCupom = venda(0, "CUP_TOT_CUPOM").AsCurrency();
  registro.totTroco = venda(0, "CUP_TOT_TROCO").AsCurrency();
  return registro;
}

}  // namespace

PaidSaleJournal::PaidSaleJournal(const std::string& shopFolder)
    : notas_(util::JoinPath(util::JoinPath(shopFolder, "NFCe"), "Pagas"), ".ini") {}

void PaidSaleJournal::Gravar(const PaidSaleNote& nota) const {
  // The CUP_ID alone is the name, so a sale has at most one note, and Remover finds it without
  // reading any file.
  notas_.Gravar(std::to_string(nota.cupId), TextoDaNota(nota));
}

void PaidSaleJournal::Remover(int cupId) const { notas_.Remover(std::to_string(cupId)); }

std::vector<PaidSaleNote> PaidSaleJournal::Notas() const {
  std::vector<PaidSaleNote> notas;
  for (const std::string& nome : notas_.Nomes()) {
    int cupId = 0;
    const auto [fim, falha] = std::from_chars(nome.data(), nome.data() + nome.size(), cupId);
    // The whole name must be a positive number that fits an int: "123" passes, while "12-a", "0"
    // and "-3" are skipped.
    if (falha != std::errc() || fim != nome.data() + nome.size() || cupId <= 0) continue;
    try {
      notas.push_back(LerNota(cupId, notas_.Arquivo(nome)));
    } catch (const std::exception&) {
      // An unreadable note does not hold back the others, and its file stays in the folder.
      continue;
    }
  }
  // The order is numeric: sorted as text, sale 10 would come before sale 9.
  std::sort(notas.begin(), notas.end(), [](const PaidSaleNote& a, const PaidSaleNote& b) { return a.cupId < b.cupId; });
  return notas;
}

// The journal is built from the member shopFolder_, because the parameter has been moved from by
// then. This relies on shopFolder_ being declared before journal_ in the class, as members are
// initialised in declaration order.
UnfinishedSales::UnfinishedSales(db::Connection& connection, ErrorLog& errorLog, Prompter& prompter, NfceIssuer& nfce,
                                 std::string shopFolder)
    : connection_(connection),
      errorLog_(errorLog),
      prompter_(prompter),
      nfce_(nfce),
      shopFolder_(std::move(shopFolder)),
      journal_(shopFolder_) {}

void UnfinishedSales::Oferecer(const CurrentOperator& operador, std::vector<std::string>& historico) {
  const std::vector<PaidSaleNote> notas = journal_.Notas();
  // Without the NFC-e settings file the notes stay untouched, so they can still be offered once it
  // exists.
  if (notas.empty() || !util::FileExists(NfceIniPath({shopFolder_, {}, {}}))) return;
  for (const PaidSaleNote& nota : notas) {
    // The try sits inside the loop so that a failure ends only this sale's turn; its note remains
    // unless it had already been removed.
    try {
      const db::ResultSet venda = connection_.Execute(
          "SELECT ven_id, cup_pedido, cup_status, cup_nfce_chave, cup_dta_emissao, cup_tot_desconto, cup_tot_cupom, "
          "cup_tot_troco FROM nfce WHERE cup_id = ?",
          {nota.cupId});
      // Another operator's sale waits for their login; a document whose answer is still
      // unknown, for its query.
      if (!venda.Empty() && venda(0, "VEN_ID").AsInteger() != operador.ven_id) continue;
      // A key on a sale still "Emitido" means an NFC-e was sent and its outcome is open. Issuing
      // again could produce a second document, so the note waits. A key with any other status
      // falls through to the removal below.
      if (!venda.Empty() && !util::Trim(venda(0, "CUP_NFCE_CHAVE").AsString()).empty() &&
          venda(0, "CUP_STATUS").AsString() == "Emitido")
        continue;
      // Not paid (its payments never committed), cancelled, or ended with its NFC-e.
      if (venda.Empty() || venda(0, "CUP_STATUS").AsString() != "Emitido") {
        // A sale with no row has no operator to compare, so its note goes at whichever login comes
        // first; a cancelled sale of another operator waits for theirs.
        journal_.Remover(nota.cupId);
        continue;
      }
      // Only a sale of this operator, still "Emitido" and without a key, gets this far.
      Oferecer(nota, venda, operador, historico);
    } catch (const std::exception& e) {
      errorLog_.registrar_erro("PDV", kFalhaVendaPaga, e.what());
    }
  }
}

void UnfinishedSales::Oferecer(const PaidSaleNote& nota, const db::ResultSet& venda, const CurrentOperator& operador,
                               std::vector<std::string>& historico) {
  const std::string numero = std::to_string(nota.cupId);
  // Three outcomes: true for Sim, false for Não, and no value for Esc. The missing value must be
  // tested before the answer is read.
  const std::optional<bool> emitir =
      prompter_.AskOrCancel("A venda " + numero + " (" + DescricaoDaVenda(nota, venda) +
                            ") foi paga e ficou sem NFC-e e sem cupom impresso. Emitir a NFC-e dela agora?");
  if (!emitir) return;  // Esc: the sale is named again at the next start
  if (!*emitir) {
    Dispensar(nota.cupId, operador, historico);
    return;
  }
  // Asked before issuing, because the answer is an argument of emitir_NFCe.
  const bool imprimir = prompter_.Ask("Imprimir Cupom?");
  // Totals and change come from the database row, the buyer's document and the payments from the
  // note.
  const NfceSale sale{RegistroDaVenda(nota.cupId, venda), nota.documento, nota.pagamentos};
  // The note goes only when AnunciarNFCe returns true. If issuing throws, the removal is skipped
  // and the public Oferecer logs the error.
  if (AnunciarNFCe(nfce_.emitir_NFCe(imprimir, sale), prompter_, historico)) journal_.Remover(nota.cupId);
}

// Without its note the sale cannot be offered again: only a confirmed Não, kept in the
// audit log, lets it go. The confirmation proposes Não, so a habitual Enter keeps the offer.
void UnfinishedSales::Dispensar(int cupId, const CurrentOperator& operador, std::vector<std::string>& historico) {
  const std::string numero = std::to_string(cupId);
  if (!prompter_.AskDefaultNo("A venda " + numero +
                              " ficará paga sem NFC-e e não será mais oferecida para emissão. Confirma?"))
    return;
  // The log entry comes before the removal: if it cannot be written, the note stays and the sale
  // is offered again at the next start.
  if (!gravar_log(connection_, operador, prompter_, "Venda PDV Paga sem NFCe - " + numero, numero, "PDV")) return;
  journal_.Remover(cupId);
  historico.push_back("Venda " + numero + " sem NFCe");
}

}  // namespace app
