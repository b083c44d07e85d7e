/*
 * Keeps the state of the open sale and carries a typed code, description or scale label through to
 * a stored item. A lookup leads to preencher_produto, which fills and prices the fields;
 * incluir_item then checks stock and register, inserts the row and reloads the items. escolhido_
 * is the product behind the fields, and an insertion passes only while the code field still
 * matches it. Return mode, scale notices and stock warnings share one message panel, and the mode
 * is read back from its text. iniciar_venda has to open a sale before an item can be inserted.
 */
#include "app/core/sale/sale_screen.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/sale/price_data.h"
#include "app/core/sale/price_rules.h"
#include "app/core/sale/product_lookup.h"
#include "app/core/sale/sale_items.h"
#include "app/core/sale/scale_label.h"
#include "app/core/sale/stock_decision.h"
#include "app/core/sale/typed_amount.h"
#include "app/core/start/stock_server_client.h"
#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// ModoDevolucao recognises the mode by the first four letters, so a new wording must still begin
// with "MODO".
constexpr const char* kModoDevolucao = "MODO DEVOLUÇÃO ATIVO";

}  // namespace

SaleScreen::SaleScreen(db::Connection& vendas, ErrorLog& errorLog, Prompter& prompter, ProductChooser& chooser,
                       const CurrentOperator& operador)
    : vendas_(vendas), errorLog_(errorLog), prompter_(prompter), chooser_(chooser), operador_(operador) {}

void SaleScreen::Report(const char* userText, const std::exception& e) {
  errorLog_.registrar_erro("PDV", userText, e.what());
}

// Reading also resets the request, so each one is delivered once.
EntryField SaleScreen::TakeFocusRequest() { return std::exchange(foco_, EntryField::None); }

bool SaleScreen::TakeCloseRequest() { return std::exchange(fechar_, false); }

// With items in the sale this also withdraws a close request not yet collected.
void SaleScreen::popFecharClick() { fechar_ = !TemItens(); }

bool SaleScreen::FormClose() { return !TemItens() && prompter_.Ask("Fechar Tela do PDV?"); }

std::optional<std::size_t> SaleScreen::ItemSelecionado() const {
  if (itens.Empty()) return std::nullopt;
  // linhaItem can point past the end after the items are reloaded, so it is clamped on reading: 7
  // with three rows gives row 2. The empty case has to leave first, because RowCount() - 1 would
  // wrap around at zero.
  return std::min(linhaItem, itens.RowCount() - 1);
}

void SaleScreen::MoverItemSelecionado(int passo) {
  const std::optional<std::size_t> atual = ItemSelecionado();
  if (!atual) return;
  // Only the sign of passo counts, and the move is one row. The test against zero keeps the
  // unsigned index from wrapping at the first row.
  if (passo < 0) {
    linhaItem = *atual > 0 ? *atual - 1 : 0;
  } else {
    linhaItem = std::min(*atual + 1, itens.RowCount() - 1);
  }
}

bool SaleScreen::ModoDevolucao() const { return pnlMsgUsuarioVisivel && lblmsgUsuario.rfind("MODO", 0) == 0; }

// The old sale is wiped before the database is touched. If AbrirVenda fails, venda keeps cupId 0
// and incluir_item refuses items until a sale is opened.
void SaleScreen::iniciar_venda() {
  venda = SaleRecord();
  itens = db::ResultSet();
  linhaItem = 0;
  total = util::Currency();
  totalDesconto = util::Currency();
  lblDocumento.clear();
  issuesNfce = false;
  approvedCards.clear();
  pnlClienteVisivel = false;
  pnlDescontoVisivel = false;
  pnlMsgUsuarioVisivel = false;
  colunasDescontoVisiveis = false;
  codCliente.reset();
  nomeCliente.clear();
  foco_ = EntryField::Codigo;
  try {
    const std::optional<ConsumerClient> consumidor = ClienteConsumidor(vendas_);
    venda = AbrirVenda(vendas_, operador_.ven_id, consumidor);
    if (consumidor) {
      codCliente = consumidor->cliId;
      nomeCliente = consumidor->nome;
    }
    itens = CarregarItensVenda(vendas_, venda.cupId);
  } catch (const std::exception& e) {
    Report("Falha Iniciar Venda", e);
  }
}

void SaleScreen::btnF12Click() {
  if (!TemItens()) return;
  try {
    if (!prompter_.Ask("Deseja Cancelar a Venda Atual?")) return;
    if (!liberar_cancelar_venda()) return;
    if (!venda.IsOpen()) return;
    // The status is set on a copy, so a failed Post leaves the current sale open in memory with
    // its items.
    SaleRecord cancelada = venda;
    cancelada.status = "Cancelado";
    cancelada.Post(vendas_);
    venda = cancelada;
    iniciar_venda();
    filtrar_itens();
    foco_ = EntryField::Codigo;
  } catch (const std::exception& e) {
    Report("Falha F12 Cancelar Venda", e);
  }
}

// The total is zeroed first, so it stays zero when loading or summing fails. Without an open sale
// the rows already in memory are summed.
void SaleScreen::calcular_total() {
  total = util::Currency();
  try {
    if (venda.IsOpen()) itens = CarregarItensVenda(vendas_, venda.cupId);
    total = SomarTotalItens(itens, totalDesconto);
  } catch (const std::exception& e) {
    Report("Falha ao Calcular", e);
  }
}

// When the reload fails, the rows shown before stay in place.
void SaleScreen::filtrar_itens() {
  if (!venda.IsOpen()) return;
  try {
    itens = CarregarItensVenda(vendas_, venda.cupId);
  } catch (const std::exception& e) {
    Report("Falha Filtrar", e);
  }
}

void SaleScreen::limpar_campos_produto() {
  entrada.codigo.clear();
  entrada.produto.clear();
  entrada.lblProduto.clear();
  entrada.quantidade = 0;
  entrada.valor = util::Currency();
  entrada.valorEditavel = false;
  // Without a chosen product ProdutoNosCampos is false, so nothing can be inserted until the next
  // lookup fills the fields.
  escolhido_.reset();
}

void SaleScreen::Devoluo1Click() {
  // A scale notice in the panel is no return mode to switch off.
  ClearScaleNotice();
  pnlMsgUsuarioVisivel = !pnlMsgUsuarioVisivel;
  lblmsgUsuario = kModoDevolucao;
}

void SaleScreen::ShowScaleNotice(const std::string& aviso) {
  // The earlier notice goes first, so that ModoDevolucao below judges the bare panel and notices
  // do not pile up. In return mode the stored text is the whole line, "MODO DEVOLUÇÃO ATIVO - "
  // and the notice, because TirarAviso compares it with the entire panel text.
  ClearScaleNotice();
  avisoBalanca_ = ModoDevolucao() ? std::string(kModoDevolucao) + " - " + aviso : aviso;
  lblmsgUsuario = avisoBalanca_;
  pnlMsgUsuarioVisivel = true;
}

void SaleScreen::ClearScaleNotice() { TirarAviso(avisoBalanca_); }

void SaleScreen::TirarAviso(std::string& aviso) {
  // Only a text still equal to the stored notice is taken down. If a stock warning has replaced a
  // scale notice, clearing the scale notice leaves the warning on the panel.
  if (pnlMsgUsuarioVisivel && !aviso.empty() && lblmsgUsuario == aviso) {
    if (ModoDevolucao()) {
      lblmsgUsuario = kModoDevolucao;
    } else {
      pnlMsgUsuarioVisivel = false;
    }
  }
  aviso.clear();
}

// A failed query is reported and then answers the same as a sale without returned items.
bool SaleScreen::verificar_ItemDevolucao() {
  if (!venda.IsOpen()) return false;
  try {
    return TemItemDevolucao(vendas_, venda.cupId);
  } catch (const std::exception& e) {
    Report("Falha ao Verificar Item de Devolução", e);
    return false;
  }
}

void SaleScreen::preencher_produto(const ProductRow& product) {
  // The panel speaks of the product in the fields: the stock warning of the one before goes.
  TirarAviso(avisoEstoque_);
  try {
    escolhido_ = product;
    // The typed text, perhaps a bar code, gives way to the internal code; ProdutoNosCampos
    // compares against exactly this value.
    entrada.codigo = product.codInterno;
    // The field and the panel show the description as one line of plain text.
    entrada.produto = util::OneLine(product.descricao);
    entrada.lblProduto = entrada.produto;
    const ClientTerms terms = LerCondicoesCliente(vendas_, codCliente);
    pnlPromoVisivel = false;
    const ProductPromotion promotion = LerPromocao(vendas_, product.proId);
    produtoDestacado = promotion.promocao;
    if (promotion.promocao) {
      // The table is replaced only for a promoted product. For others the old rows remain in
      // memory, but the panel was hidden above.
      promocoes = promotion.tabela;
      pnlPromoVisivel = !promocoes.Empty();
    }
    entrada.valor =
        PriceRules::unitPrice({product.vlrVenda, product.vlrBalcao, promotion.promocao, promotion.promocional}, terms);
    foco_ = EntryField::Quantidade;
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Preencher Campos dos Produtos - ") + e.what());
  }
}

// Zero stands for three cases: an actual stock of zero, a query that is switched off or has no
// product id, and a server failure, which is also reported.
util::Currency SaleScreen::Consultar_EstoqueServer(const std::string& aProID) {
  if (!servidorEstoque.consultaEstoque || aProID.empty()) return util::Currency();
  try {
    return TVornBOTMethodsClient(servidorEstoque.host, servidorEstoque.port).retornar_QuantidadeEstoque(aProID);
  } catch (const std::exception& e) {
    Report("Falha Consultar Estoque Server", e);
    return util::Currency();
  }
}

bool SaleScreen::verificar_estoque() {
  // The two stock settings matter only with the stock query on: the configuration row is
  // read for them only then, not for every item sold.
  const SaleSettings settings = servidorEstoque.consultaEstoque ? LerConfiguracaoVenda(vendas_) : SaleSettings();
  // The leading :: selects the free function that decides; the unqualified name would find this
  // method. The stock query is passed as a callback, so the server is contacted only if the
  // decision calls it.
  const EntryVerdict verdict = ::verificar_estoque(
      {entrada.codigo, entrada.quantidade, entrada.valor},
      {servidorEstoque.consultaEstoque, settings.avisoEstoque, settings.bloqueiaSemEstoque},
      [this] { return Consultar_EstoqueServer(escolhido_ ? std::to_string(escolhido_->proId) : std::string()); });
  // A stock warning of an earlier check (this product's at another quantity) gives way to
  // this check's.
  TirarAviso(avisoEstoque_);
  if (!verdict.panelText.empty()) {
    lblmsgUsuario = verdict.panelText;
    pnlMsgUsuarioVisivel = true;
    avisoEstoque_ = verdict.panelText;
  }
  if (!verdict.errorText.empty()) prompter_.ShowError(verdict.errorText);
  if (!verdict.warningText.empty()) prompter_.ShowWarning(verdict.warningText);
  return verdict.accepted;
}

// The checks run from stock to register to product match, and each refusal leaves the fields
// filled. Exceptions thrown inside, including the two raised here, end as one report and do not
// reach the caller.
void SaleScreen::incluir_item() {
  try {
    if (!venda.IsOpen()) throw std::runtime_error("Nenhuma venda aberta");
    // A refused item stays in its fields with the cursor in its quantity, whichever road rang
    // it: the price field, entered after a typed quantity, takes no typing.
    if (!verificar_estoque()) {
      foco_ = EntryField::Quantidade;
      return;
    }
    // A register that is not open refuses the item whatever its quantity: the product stays
    // in its fields and the cursor goes where the next code is typed, so that code is never
    // read as this product's quantity.
    if (!verificar_caixa_aberto()) {
      foco_ = EntryField::Codigo;
      return;
    }
    if (!ProdutoNosCampos()) throw std::runtime_error(kProdutoNaoLocalizado);
    // An untouched quantity of 0 counts as one unit. Return mode stores the item with a negative
    // quantity: 2 becomes -2.
    double quantidade = entrada.quantidade == 0 ? 1 : entrada.quantidade;
    if (ModoDevolucao()) quantidade = -quantidade;
    entrada.quantidade = quantidade;
    InserirItem(vendas_,
                {venda.cupId, venda.cupPedido, escolhido_->proId, entrada.valor, quantidade, escolhido_->vlrCusto});
    limpar_campos_produto();
    filtrar_itens();
    // Selects the last row of the reloaded list, so the selection follows the insertion.
    if (!itens.Empty()) linhaItem = itens.RowCount() - 1;
    perguntar_CPFCNPJ();
    calcular_total();
    foco_ = EntryField::Codigo;
    ClearScaleNotice();
    desativar_balanca();
  } catch (const std::exception& e) {
    Report("Falha Incluir Item", e);
  }
}

void SaleScreen::NaoLocalizado(EntryField focus) {
  prompter_.ShowWarning(kProdutoNaoLocalizado);
  foco_ = focus;
}

void SaleScreen::InserirPesado(const ProductRow& product, long long labelCents) {
  // Weight is the label's price divided by the unit price: 1250 cents at 25.00 gives 12.50 / 25.00
  // = 0.500. The product's own vlrVenda is preferred to the price in the field, which may include
  // client or promotion terms. The fallback cannot divide by zero, because both callers require
  // entrada.valor above zero.
  const util::Currency base = product.vlrVenda > util::Currency() ? product.vlrVenda : entrada.valor;
  InsertWeighed(static_cast<double>(labelCents) / 100.0 / base.ToDouble());
}

void SaleScreen::InsertWeighed(double peso) {
  entrada.qtdDecimais = 3;
  double quantidade = 0;
  // Going through the three-decimal text makes the stored quantity equal the displayed one:
  // 0.33333 becomes 0.333.
  util::TryParseDouble(util::FormatFixed(peso, 3), quantidade);
  entrada.quantidade = quantidade;
  incluir_item();
  // Reached after a failed insertion too, since incluir_item catches its own exceptions.
  entrada.qtdDecimais = 2;
}

// Typing another code after a product was filled in makes this false, which keeps incluir_item
// from selling the earlier product under the new code.
bool SaleScreen::ProdutoNosCampos() const {
  // The database ignores trailing blanks of a stored code as well.
  return escolhido_ && util::Trim(escolhido_->codInterno) == util::Trim(entrada.codigo);
}

bool SaleScreen::ProntoParaIncluir() const {
  return !util::Trim(entrada.codigo).empty() && entrada.quantidade > 0 && entrada.valor > util::Currency();
}

std::optional<CodeLookup> SaleScreen::PreencherPorCodigo() {
  const ProductLookup lookup(vendas_, LerConfiguracaoEtiqueta(vendas_, {entrada.codigo}));
  CodeLookup found = lookup.PorCodigo(entrada.codigo);
  // The field takes the code the lookup settled on even when no single product is found, so the
  // operator sees that code next to the warning.
  entrada.codigo = found.codigo;
  if (found.rows.RowCount() != 1) {
    NaoLocalizado(EntryField::Codigo);
    return std::nullopt;
  }
  preencher_produto(ProductRow::FromSearch(found.rows, 0));
  return found;
}

void SaleScreen::edtCod_ProdutoExit() {
  if (util::Trim(entrada.codigo).empty()) return;
  try {
    const std::optional<CodeLookup> found = PreencherPorCodigo();
    if (!found) return;
    const ProductRow product = ProductRow::FromSearch(found->rows, 0);
    // Decided before anything is inserted, because incluir_item clears the fields tested here. An
    // ordinary priced product is sold at once as one unit; "DIVERSOS" and products without a price
    // wait for more input, and a scale label takes the weighed path below.
    const bool vendaImediata = !util::Trim(entrada.codigo).empty() && !product.IsDiversos() &&
                               entrada.valor > util::Currency() && found->labelCents == 0;
    // A product found by internal code keeps the quantity in the field unless it is sold at once.
    if (!found->byInternalCode) entrada.quantidade = 1;
    if (vendaImediata) {
      entrada.quantidade = 1;
      incluir_item();
    }
    if (found->labelCents > 0 && !product.IsDiversos() && entrada.valor > util::Currency()) {
      InserirPesado(product, found->labelCents);
    }
  } catch (const std::exception& e) {
    Report("Falha Consulta ID Produto", e);
  }
}

bool SaleScreen::LookUpForWeighing() {
  if (ProdutoNosCampos()) return true;
  try {
    return PreencherPorCodigo().has_value();
  } catch (const std::exception& e) {
    Report("Falha Consulta ID Produto", e);
    return false;
  }
}

// Needs at least one row, since row 0 is read before the count is checked. Several rows go to the
// chooser, and declining there leaves the product fields as they were.
void SaleScreen::EscolherEPreencher(const db::ResultSet& rows, const std::string& index, const std::string& text) {
  std::optional<ProductRow> product = ProductRow::FromSearch(rows, 0);
  if (rows.RowCount() > 1) product = chooser_.Choose(rows, index, text);
  if (!product) {
    foco_ = EntryField::Produto;
    return;
  }
  preencher_produto(*product);
}

// The searches run from narrow to wide: by code for a number or by reference for other text, then
// by description, and for numbers alone as a scale label or bar code. The first search with rows
// ends the sequence, so a number that matches a product code is not tried as a label.
void SaleScreen::edtProdutoExit() {
  const std::string descricao = util::Trim(DescriptionToSearch(entrada.produto, escolhido_));
  if (descricao.empty()) {
    foco_ = EntryField::Codigo;
    return;
  }
  try {
    const SaleSettings settings = LerConfiguracaoEtiqueta(vendas_, {entrada.codigo, descricao});
    const ProductLookup lookup(vendas_, settings);
    if (const auto label =
            DecodeScaleLabel(util::Trim(entrada.codigo), settings.codigoEtiqueta, settings.vlrEtiqueta)) {
      entrada.codigo = label->code;
    }
    const bool numero = LeComoNumero(descricao);
    std::string index = numero ? "CODIGO" : "REFERENCIA";
    std::string text = descricao;
    db::ResultSet rows = lookup.Search().Search(index, text);
    if (rows.Empty()) {
      index = "DESCRICAO";
      text = "%" + descricao;
      rows = lookup.Search().Search(index, text);
    }
    if (!rows.Empty()) {
      EscolherEPreencher(rows, index, text);
      return;
    }
    if (!numero) {
      NaoLocalizado(EntryField::Produto);
      return;
    }
    long long labelCents = 0;
    if (const auto label = DecodeScaleLabel(descricao, settings.codigoEtiqueta, settings.vlrEtiqueta)) {
      rows = lookup.Search().Search("INTERNO", label->code);
      entrada.codigo = label->code;
      entrada.produto.clear();
      labelCents = label->priceCents;
    } else {
      rows = lookup.PorBarrasOuZeros(descricao, &index, &text);
    }
    // Unlike the searches above, this last step offers no choice: several matches are treated like
    // none.
    if (rows.RowCount() != 1) {
      NaoLocalizado(EntryField::Produto);
      return;
    }
    const ProductRow product = ProductRow::FromSearch(rows, 0);
    preencher_produto(product);
    // A label without a price, or a product that is "DIVERSOS" or unpriced, only fills the fields.
    if (labelCents > 0 && entrada.valor > util::Currency() && !product.IsDiversos()) InserirPesado(product, labelCents);
  } catch (const std::exception& e) {
    Report("Falha Pesquisa Produto", e);
  }
}

bool SaleScreen::SetTypedPrice(std::string_view text) {
  const std::optional<util::Currency> valor = app::LerValorDigitado(text);
  if (!valor) {
    prompter_.ShowWarning(kValorForaDoLimite);
    foco_ = EntryField::Valor;
    return false;
  }
  entrada.valor = *valor;
  return true;
}

// Zero, negative and tiny quantities become 1, for example 0.005. A weight passed to InsertWeighed
// does not come through here, so 0.005 survives there.
void SaleScreen::edtQtd_ProdutoExit() {
  if (entrada.quantidade < 0.01) entrada.quantidade = 1;
}

// For an ordinary product with a price, entering this field is what inserts it. "DIVERSOS" unlocks
// the field instead, and its insertion waits until the field is left with a price above zero.
void SaleScreen::edtVlr_ProdutoEnter() {
  if (entrada.quantidade < 0.01) entrada.quantidade = 1;
  if (ProntoParaIncluir() && !Diversos()) {
    incluir_item();
  } else if (Diversos()) {
    entrada.valorEditavel = true;
  }
}

void SaleScreen::edtVlr_ProdutoExit() {
  if (ProntoParaIncluir() && Diversos()) incluir_item();
}
