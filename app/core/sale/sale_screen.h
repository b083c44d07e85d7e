#pragma once
// The sale screen without its widgets: the open sale, the product entry fields, the
// panels and the commands of the screen. TFrm_Principal shows this state and forwards
// its keys and field events here, so every rule runs (and is tested) without a window.
// Failures are reported through the error routine with the operation's own user text;
// messages and questions go through the Prompter.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/finish/payment_entry.h"
#include "app/core/sale/entry_fields.h"
#include "app/core/sale/product_chooser.h"
#include "app/core/sale/product_lookup.h"
#include "app/core/sale/product_row.h"
#include "app/core/sale/sale_record.h"
#include "app/core/sale/sale_settings.h"
#include "app/core/start/stock_server_client.h"
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"
#include "util/currency.h"

// The warning for a typed price beyond what money holds.
inline constexpr const char* kValorForaDoLimite = "Valor do Produto Fora do Limite!";

struct StockServerSettings {
  bool consultaEstoque = false;  // cbxConsultaEstoque
  std::string host;              // [BD1] Host1 of ALIAS.INI
  int port = TVornBOTMethodsClient::kDefaultPort;
};

class SaleScreen {
 public:
  SaleScreen(db::Connection& vendas, ErrorLog& errorLog, Prompter& prompter, ProductChooser& chooser,
             const CurrentOperator& operador);

  // The open sale and the screen reset (lblIDVenda, client, totals, panels).
  void iniciar_venda();
  // F12: with items, asks, asks the authorisation, then posts the sale as "Cancelado"
  // and starts a new one.
  void btnF12Click();
  void calcular_total();
  void filtrar_itens();
  void limpar_campos_produto();
  void Devoluo1Click();
  bool verificar_ItemDevolucao();

  void preencher_produto(const ProductRow& product);
  bool verificar_estoque();
  void incluir_item();
  // Inserts the product being entered with a weighed quantity: `peso` to three decimals,
  // shown with three while it is inserted and with two afterwards.
  void InsertWeighed(double peso);
  // The product F11 weighs: when the code field does not name the product in the fields (a
  // code typed and not looked up yet), the code is looked up as leaving the field does, but
  // nothing is inserted. True when a product is in the fields to be weighed.
  bool LookUpForWeighing();
  // Why the scale gave no weight, in the message panel (after the return mode's text while
  // that mode is on), until the next weighing, the next item inserted or the next sale.
  void ShowScaleNotice(const std::string& aviso);
  void ClearScaleNotice();
  util::Currency Consultar_EstoqueServer(const std::string& aProID);

  // The price typed in edtVlr_Produto (unlocked for "DIVERSOS"), in pt-BR form; a text
  // that is no number is no price. A value beyond what money holds is refused with a
  // warning and the focus back on the field: false, and the price stays as it was.
  bool SetTypedPrice(std::string_view text);

  // The field events of the product entry.
  void edtCod_ProdutoExit();
  void edtProdutoExit();
  void edtQtd_ProdutoExit();
  void edtVlr_ProdutoEnter();
  void edtVlr_ProdutoExit();

  // Esc ("Fechar Tela"): asks the screen to close only when the sale has no items.
  void popFecharClick();
  // Every close request: refused without a message while the sale has items; with an
  // empty sale the operator is asked. True when the screen closes.
  bool FormClose();

  bool ModoDevolucao() const;
  bool TemItens() const { return !itens.Empty(); }
  // The field the last command wants focused; cleared by the call.
  EntryField TakeFocusRequest();
  void RequestFocus(EntryField field) { foco_ = field; }
  // Whether the last command asks the screen to close; cleared by the call.
  bool TakeCloseRequest();

  // The selected item: the item grid's current row (dbgItem), the last row after an
  // insertion, kept within the rows; nothing while the sale has no items.
  std::optional<std::size_t> ItemSelecionado() const;
  std::size_t linhaItem = 0;
  // Up (-1) and Down (+1) in the code field: the selected item moves within the rows.
  void MoverItemSelecionado(int passo);

  // Later commands plug in here: the cancel authorisation (refused until the permission
  // checks are wired in), the cash-register check, the buyer-document question and the
  // scale switch-off.
  std::function<bool()> liberar_cancelar_venda = [] { return false; };
  std::function<bool()> verificar_caixa_aberto = [] { return true; };
  std::function<void()> perguntar_CPFCNPJ = [] {};
  std::function<void()> desativar_balanca = [] {};

  StockServerSettings servidorEstoque;

  // What the screen shows.
  SaleRecord venda;
  EntryFields entrada;
  db::ResultSet itens;           // qItem_Grid
  util::Currency total;          // edtTotal
  util::Currency totalDesconto;  // edtTotal_Desconto
  bool pnlDescontoVisivel = false;
  bool colunasDescontoVisiveis = false;
  std::optional<int> codCliente;  // lblCod_Cliente
  std::string nomeCliente;        // lblCliente
  bool pnlClienteVisivel = false;
  std::string lblDocumento;
  bool issuesNfce = false;  // lblNFCe: the finished sale issues an NFC-e ("SIM"), or not so far ("NAO")
  bool pnlMsgUsuarioVisivel = false;
  std::string lblmsgUsuario;
  bool pnlPromoVisivel = false;
  db::ResultSet promocoes;                // dbgPromocao
  bool produtoDestacado = false;          // description in red and bold: the product entered is on promotion
  std::vector<std::string> memHistorico;  // the lines of the screen's history, oldest first
  // The card payments approved for the open sale: charged, so a later F2 of the same
  // sale keeps them as paid.
  std::vector<app::PaymentEntry> approvedCards;

 private:
  void Report(const char* userText, const std::exception& e);
  void EscolherEPreencher(const db::ResultSet& rows, const std::string& index, const std::string& text);
  void InserirPesado(const ProductRow& product, long long labelCents);
  // The code field's product looked up and put in the fields; nothing (the operator warned)
  // when no single product has that code.
  std::optional<CodeLookup> PreencherPorCodigo();
  bool Diversos() const { return entrada.produto == "DIVERSOS"; }
  bool ProntoParaIncluir() const;
  // The code field still names the product chosen for the fields.
  bool ProdutoNosCampos() const;
  void NaoLocalizado(EntryField focus);
  // Takes the notice `aviso` off the message panel when the panel still shows it (the return
  // mode's banner back when the notice began with it, else the panel hidden), and forgets it.
  void TirarAviso(std::string& aviso);

  db::Connection& vendas_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  ProductChooser& chooser_;
  const CurrentOperator& operador_;
  std::optional<ProductRow> escolhido_;
  EntryField foco_ = EntryField::None;
  bool fechar_ = false;
  std::string avisoBalanca_;  // the scale notice as the message panel shows it; empty when none
  std::string avisoEstoque_;  // the stock warning as the message panel shows it; empty when none
};
