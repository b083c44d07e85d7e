/*
 * Drives the sales list: a search replaces the rows, their filter and their total together, while
 * printing and cancelling take the selected row's key and read that sale again from the database.
 * Abrir comes first, because reprinting a DANFCe relies on the settings it loads into the issuer's
 * component. Cancelling either changes the sale's status in the database alone, or has SEFAZ
 * cancel the NFC-e and then reverses the sale locally. After either one succeeds, the last filter
 * runs again with the same sale selected.
 */
#include "app/core/sales_list/sales_list.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sales_list/authorised_xml.h"
#include "app/core/sales_list/nfce_cancellation.h"
#include "app/core/sales_list/sale_cancellation.h"
#include "nfe/nfe_component.h"
#include "util/plain_text.h"

namespace app {

namespace {

constexpr const char* kAutorizado = "Autorizado";
constexpr std::size_t kTamanhoChave = 44;

constexpr const char* kFalhaCancelar = "Falha ao Cancelar NFCe - ";

// A recorded key whose answer is not: the document may be authorised at SEFAZ.
bool PodeEstarAutorizada(const std::string& chave, const std::string& status) {
  // Only these three statuses count as a settled answer. A key with an empty status gives true; a
  // sale without a key gives false whatever its status.
  return !chave.empty() && status != kAutorizado && status != "Denegado" && status != "Cancelado";
}

}  // namespace

SalesList::SalesList(db::Connection& connection, Prompter& prompter, ZOViNfceIssuer& nfce, TicketPrinter& ticket,
                     SalesListDialog& dialogo, std::string shopFolder)
    : connection_(connection),
      prompter_(prompter),
      nfce_(nfce),
      ticket_(ticket),
      dialogo_(dialogo),
      shopFolder_(std::move(shopFolder)) {}

void SalesList::ListarVendas1Click() {
  Abrir();
  dialogo_.Executar(*this);
}

void SalesList::Abrir() {
  nfce_.LerConfiguracaoNFCe();
  edtPedido.clear();
  edtIni.clear();
  edtFim.clear();
  Listar({});
}

void SalesList::Listar(const SalesFilter& filtro, std::optional<int> manter) {
  // The search runs before any member is assigned, so if it throws, the old rows, filter, total
  // and selection still belong together.
  qLista_ = PesquisarVendas(connection_, filtro);
  filtro_ = filtro;
  total_ = TotalAutorizados(qLista_);
  linha = qLista_.Empty() ? std::nullopt : std::optional<std::size_t>(0);
  // Without `manter` the loop does not run, and a sale no longer among the rows matches nothing;
  // in both cases the first row stays selected.
  for (std::size_t row = 0; manter && row < qLista_.RowCount(); ++row)
    if (qLista_(row, "CUP_ID").AsInteger() == *manter) linha = row;
}

void SalesList::MoverLinha(int passo) {
  if (qLista_.Empty()) return;
  const std::size_t atual = linha.value_or(0);
  // The index is unsigned, so 0 is tested before subtracting. Going down from row 9 of 10 gives
  // min(10, 9) = 9.
  linha = passo < 0 ? (atual > 0 ? atual - 1 : 0) : std::min(atual + 1, qLista_.RowCount() - 1);
}

void SalesList::btnPesquisarClick() {
  // Filled as a local, so a rejected field leaves filtro_ as it was for the refresh after a
  // cancellation.
  SalesFilter filtro;
  try {
    filtro = LerFiltro(edtPedido, edtIni, edtFim);
  } catch (const SalesFilterError& e) {
    prompter_.ShowWarning(e.what());
    return;
  }
  Listar(filtro);
}

SalesList::Venda SalesList::LerVenda(int cupId) const {
  const db::ResultSet row = connection_.Execute(
      "SELECT cup_id, cup_pedido, cup_nota, cup_dta_emissao, cup_status, cup_nfce_chave, cup_tot_cupom, "
      "cup_tot_recebido, cup_tot_troco FROM nfce WHERE cup_id = ?",
      {cupId});
  // A sale deleted since the list was read stops here instead of coming back as a Venda full of
  // zeros.
  if (row.Empty()) throw std::runtime_error("Venda " + std::to_string(cupId) + " não encontrada");
  Venda venda;
  venda.cupId = cupId;
  venda.cupPedido = static_cast<int>(row(0, "CUP_PEDIDO").AsInteger());
  venda.nota = static_cast<int>(row(0, "CUP_NOTA").AsInteger());
  venda.emissao = row(0, "CUP_DTA_EMISSAO").AsDateTime();
  venda.status = row(0, "CUP_STATUS").AsString();
  venda.chave = row(0, "CUP_NFCE_CHAVE").AsString().substr(0, kTamanhoChave);
  venda.totCupom = row(0, "CUP_TOT_CUPOM").AsCurrency();
  venda.totRecebido = row(0, "CUP_TOT_RECEBIDO").AsCurrency();
  venda.totTroco = row(0, "CUP_TOT_TROCO").AsCurrency();
  return venda;
}

std::optional<SalesList::Venda> SalesList::Selecionada() const {
  if (!linha || *linha >= qLista_.RowCount()) return std::nullopt;
  // The listed row supplies only the key; the fresh read picks up what another checkout changed
  // after the search.
  return LerVenda(static_cast<int>(qLista_(*linha, "CUP_ID").AsInteger()));
}

void SalesList::btnImprimirClick() {
  const std::optional<Venda> venda = Selecionada();
  if (!venda) return;
  if (venda->nota <= 0)
    reimprimir_ticket(*venda);
  else
    reimprimir_DANFCe(*venda);
}

void SalesList::reimprimir_DANFCe(const Venda& venda) {
  try {
    TNotasFiscais& notas = nfce_.ZOViNFe1().NotasFiscais();
    // Cancelling loads into this same list of the component, so it is emptied to keep an earlier
    // document out of the print loop below.
    notas.Clear();
    const std::string arquivo = ArquivoNFCeAutorizada(nfce_.ZOViNFe1(), venda.chave, venda.emissao);
    if (!notas.LoadFromFile(arquivo, false)) throw std::runtime_error("Nenhuma NFC-e no arquivo " + arquivo);
    for (int i = 0; i < notas.Count(); ++i) nfce_.imprimirDANFCe(notas.Items(i));
  } catch (const std::exception& e) {
    prompter_.ShowWarning(std::string("Falha ") + e.what());
  }
}

void SalesList::reimprimir_ticket(const Venda& venda) {
  try {
    TicketData ticket = ReadTicket(connection_, venda.cupPedido, shopFolder_);
    // The title stops at the buyer's name, and the payments are not listed again.
    ticket.defaultClient = true;
    ticket.paymentLines.clear();
    ImprimirTicket(ticket_, std::move(ticket), venda.totRecebido, venda.totTroco, venda.totCupom);
  } catch (const std::exception& e) {
    prompter_.ShowWarning(std::string("Falha ") + e.what());
  }
}

void SalesList::btnCancelarClick() {
  const std::optional<Venda> selecionada = Selecionada();
  // The cancellation sent to SEFAZ cannot be taken back: a reflex Enter answers Não.
  if (!selecionada || !prompter_.AskDefaultNo("Deseja Cancelar a Venda Selecionada?")) return;
  Venda venda = *selecionada;
  if (PodeEstarAutorizada(venda.chave, venda.status)) {
    // The documents this checkout sent without recording the answer are settled first.
    nfce_.ResolverPendentes();
    // Settling may have changed the recorded status, so the choice below needs the row as it is
    // now: a sale that has become "Autorizado" must go through SEFAZ.
    venda = LerVenda(venda.cupId);
    if (PodeEstarAutorizada(venda.chave, venda.status)) {
      prompter_.ShowError("A NFC-e " + venda.chave +
                          " desta venda ainda não tem resposta da SEFAZ; a venda só pode ser cancelada depois que a "
                          "consulta dela responder");
      return;
    }
  }
  if (venda.status == kAutorizado) {
    cancelar_NFCe(venda);
    return;
  }
  // Reached by a sale that is not "Autorizado" and either has no key or is already "Denegado" or
  // "Cancelado".
  CancelarVendaLocal(connection_, venda.cupId);
  Listar(filtro_, venda.cupId);
}

void SalesList::cancelar_NFCe(const Venda& venda) {
  if (venda.chave.empty()) return;
  NfceCancellation cancelamento;
  try {
    // SEFAZ comes before the database: an exception or a refusal returns while the receivables,
    // the stock and the sale's status are still untouched.
    cancelamento = CancelarNFCe(nfce_, venda.chave, venda.nota, venda.emissao);
  } catch (const std::exception& e) {
    prompter_.ShowError(kFalhaCancelar + util::OneLine(e.what()));
    return;
  }
  switch (cancelamento.answer) {
    case CancellationAnswer::Refused: prompter_.ShowError(cancelamento.motivo); return;
    case CancellationAnswer::Failed: prompter_.ShowError(kFalhaCancelar + cancelamento.motivo); return;
    // Both answers mean that SEFAZ holds the NFC-e cancelled. If the reversal below fails, the
    // sale stays "Autorizado", so cancelling it again comes back through here, normally as
    // AlreadyCancelled, and completes the local part.
    case CancellationAnswer::Registered:
    case CancellationAnswer::AlreadyCancelled: break;
  }
  try {
    EstornarVendaCancelada(connection_, venda.cupPedido);
  } catch (const std::exception& e) {
    prompter_.ShowError(kFalhaCancelar +
                        std::string("a NFC-e está cancelada na SEFAZ, mas a venda não foi alterada (") + e.what() +
                        "); cancele a venda de novo para concluir");
    return;
  }
  prompter_.ShowInfo("NFCe Cancelado com Sucesso");
  Listar(filtro_, venda.cupId);
}

}  // namespace app
