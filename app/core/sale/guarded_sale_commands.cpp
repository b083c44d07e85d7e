/*
 * Runs the sale screen's discount and item-removal commands: each one obtains a release, asks its
 * questions, stores the result and has the screen recalculate its total. An item discount or a
 * removal is written to the database, while the discount on the total is kept in the screen's
 * totalDesconto. Each command catches its own exceptions and hands them to the error log, so a
 * failure ends that command only.
 */
#include "app/core/sale/guarded_sale_commands.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/core/sale/item_query.h"
#include "app/core/sale/item_removal.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/sale/typed_amount.h"
#include "util/plain_text.h"

namespace app {

// The wording PerguntarDesconto needs, so that one routine serves both the item and the total. It
// stays outside the unnamed namespace because the header forward-declares it as
// app::CaixasDesconto.
struct CaixasDesconto {
  const char* tituloOpcao;
  const char* textoOpcao;
  const char* percentual;  // title and prompt of the percentage box
  const char* tituloValor;
  const char* textoValor;
};

namespace {

const CaixasDesconto kCaixasItem{
    "DESCONTO NO ITEM",
    "***** OPÇÃO DE DESCONTO ***** \r [1] > % DE DESCONTO NO ITEM\r [2] > VALOR DE DESCONTO",
    "% DE DESCONTO NO ITEM",
    "VALOR DO DESCONTO NO ITEM",
    "VALOR DE DESCONTO NO ITEM",
};

const CaixasDesconto kCaixasTotal{
    "DESCONTO NO TOTAL DA VENDA",
    "***** OPÇÃO DE DESCONTO ***** \r [1] > % DE DESCONTO NA VENDA\r [2] > VALOR DE DESCONTO",
    "% DE DESCONTO NA VENDA",
    "VALOR DO DESCONTO NO TOTAL",
    "VALOR DE DESCONTO NO TOTAL",
};

// Writes the price and both discount columns in one statement, so they cannot disagree. An UPDATE
// that matches no row is not an SQL error; RETURNING is what reveals it, and the throw ends in the
// calling command's catch.
void GravarDescontoItem(db::Connection& connection, int icuId, const DescontoItem& desconto) {
  const db::ResultSet gravado = connection.Execute(
      "UPDATE item_nfce SET icu_vlr_produto = ?, icu_vlr_desconto = ?, icu_per_desconto = ? WHERE icu_id = ? "
      "RETURNING icu_id",
      {desconto.vlrProduto, desconto.vlrDesconto, desconto.perDesconto, icuId});
  if (gravado.Empty() || gravado(0, "ICU_ID").IsNull()) {
    throw std::runtime_error("Item " + std::to_string(icuId) + " não encontrado na venda");
  }
}

// The description of the item on `row` as a box or a field names it: one line of plain text.
std::string ShownDescription(const db::ResultSet& items, std::size_t row) {
  return util::OneLine(items(row, "PRO_DESCRICAO").AsString());
}

}  // namespace

GuardedSaleCommands::GuardedSaleCommands(SaleScreen& screen, db::Connection& connection, ErrorLog& errorLog,
                                         Prompter& prompter, OperationPermissions& permissoes,
                                         ItemQueryDialog& consulta, ProductChooser& chooser,
                                         const CurrentOperator& operador)
    : screen_(screen),
      connection_(connection),
      errorLog_(errorLog),
      prompter_(prompter),
      permissoes_(permissoes),
      consulta_(consulta),
      chooser_(chooser),
      operador_(operador) {
  // The screen keeps a callback that captures `this`, so this object must stay alive and in place
  // for as long as the screen may call it. Only the yes or no is passed on, not who authorised.
  screen_.liberar_cancelar_venda = [this] { return permissoes_.liberar_cancelar_venda().liberado; };
}

std::optional<GuardedSaleCommands::Pedido> GuardedSaleCommands::PerguntarDesconto(const CaixasDesconto& caixas,
                                                                                  const std::string& item) {
  const std::string antes = item.empty() ? std::string() : item + "\n";
  const std::optional<std::string> opcao = prompter_.Input(caixas.tituloOpcao, antes + caixas.textoOpcao, "1");
  std::optional<std::string> quantia;
  TipoDesconto tipo = TipoDesconto::Percentual;
  // A cancelled option box gives an empty optional, which equals neither string. It therefore
  // falls through like any other answer and leaves `quantia` empty.
  if (opcao == "1") {
    quantia = prompter_.Input(caixas.percentual, antes + caixas.percentual, "0");
  } else if (opcao == "2") {
    tipo = TipoDesconto::Valor;
    quantia = prompter_.Input(caixas.tituloValor, antes + caixas.textoValor, "0");
  }
  if (!quantia) return std::nullopt;
  const std::optional<util::Currency> valor = LerValorDigitado(*quantia);
  if (!valor) return std::nullopt;
  return Pedido{tipo, *valor};
}

void GuardedSaleCommands::DescontonoItem1Click() {
  try {
    // The release comes before any question, and granting it writes an audit row, so that row
    // exists even when the operator then cancels the boxes.
    if (!permissoes_.liberar_desconto().liberado) return;
    const std::optional<std::size_t> linha = screen_.ItemSelecionado();
    if (!linha || screen_.itens(*linha, "PRO_ID").AsInteger() < 1) return;
    // The boxes name the item, as F4's dialog does: the grid's current row may not be the last one rung up.
    const std::optional<Pedido> pedido =
        PerguntarDesconto(kCaixasItem, "ITEM: " + screen_.itens(*linha, "PRO_COD_INTERNO").AsString() + " - " +
                                           ShownDescription(screen_.itens, *linha));
    if (!pedido) return;
    const int icuId = static_cast<int>(screen_.itens(*linha, "ICU_ID").AsInteger());
    const util::Currency preco = screen_.itens(*linha, "ICU_VLR_PRODUTO").AsCurrency();
    const util::Currency vlrDesconto = screen_.itens(*linha, "ICU_VLR_DESCONTO").AsCurrency();
    // A typed 0 over a recorded discount means removal, whichever option was chosen, so it is
    // handled before the limits, which would refuse 0 %. With a price of 18.00 and a recorded
    // 2.00, the row goes back to 20.00 with no discount.
    if (pedido->quantia.IsZero() && vlrDesconto > util::Currency()) {
      // "Não" keeps the discount as it is, price and recorded discount alike.
      if (!prompter_.Ask("Deseja Zerar o Desconto do Item?")) return;
      GravarDescontoItem(connection_, icuId, ZerarDescontoItem(preco, vlrDesconto));
      screen_.calcular_total();
      return;
    }
    // A 0 typed with no recorded discount arrives here: 0 % is refused and nothing changes, while
    // an amount of 0 rewrites the row with the same price.
    const std::optional<DescontoItem> desconto = CalcularDescontoItem(preco, pedido->tipo, pedido->quantia);
    if (!desconto) return;
    GravarDescontoItem(connection_, icuId, *desconto);
    screen_.colunasDescontoVisiveis = true;
    screen_.calcular_total();
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Adicionar Desconto no Item", e.what());
  }
}

void GuardedSaleCommands::DescontonoTotal1Click() {
  try {
    if (!permissoes_.liberar_desconto().liberado) return;
    if (screen_.total < util::Currency::Parse("0.01")) return;
    const std::optional<Pedido> pedido = PerguntarDesconto(kCaixasTotal, "");
    if (!pedido) return;
    screen_.pnlDescontoVisivel = true;
    if (pedido->quantia.IsZero() && screen_.totalDesconto > util::Currency()) {
      // "Não" keeps the discount on the total as it is.
      if (!prompter_.Ask("Deseja Zerar o Desconto?")) return;
      screen_.totalDesconto = util::Currency();
      screen_.calcular_total();
      return;
    }
    const std::optional<util::Currency> desconto = CalcularDescontoTotal(screen_.total, pedido->tipo, pedido->quantia);
    if (!desconto) return;
    // The new discount overwrites the earlier one instead of adding to it: with a total of 90.00
    // left after 10.00 off, 10 % sets totalDesconto to 9.00.
    screen_.totalDesconto = *desconto;
    screen_.calcular_total();
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Adicionar Desconto no Total", e.what());
  }
}

void GuardedSaleCommands::btnF4Click() {
  try {
    const std::optional<std::size_t> linha = screen_.ItemSelecionado();
    if (!linha || screen_.itens(*linha, "ICU_ID").AsInteger() < 1) return;
    // The whole Liberacao is kept, not just its flag, because RetirarItem records `autorizador` in
    // the cancelled-item row.
    const Liberacao liberacao = permissoes_.liberar_excluir_item();
    if (!liberacao.liberado) return;
    ItemQuery consulta(connection_, prompter_, chooser_,
                       [this](const std::string& proId) { return screen_.Consultar_EstoqueServer(proId); });
    consulta.modoRetirar = true;
    // The dialog opens naming the selected item: Enter removes it, or another is typed over it.
    consulta.codigo = screen_.itens(*linha, "PRO_COD_INTERNO").AsString();
    consulta.produto = ShownDescription(screen_.itens, *linha);
    consulta_.Executar(consulta);
    screen_.RequestFocus(EntryField::Codigo);
    // Filling in the code above does not count as a find: only a completed lookup sets
    // Encontrado(), so leaving the dialog without one removes nothing.
    if (!consulta.Encontrado() || consulta.codigo.empty()) return;
    const db::ResultSet& itens = screen_.itens;
    // Goes from the last row to the first, so when the product is on rows 0 and 3, row 3 is
    // removed whichever was selected. The test compares before it decrements, so row 0 is still
    // visited and an empty list skips the body. If no row matches, nothing is removed.
    for (std::size_t row = itens.RowCount(); row-- > 0;) {
      if (itens(row, "PRO_COD_INTERNO").AsString() != consulta.codigo) continue;
      // RetirarItem commits its own transaction or throws, so the screen is refreshed only after a
      // removal that took effect.
      RetirarItem(connection_, static_cast<int>(itens(row, "ICU_ID").AsInteger()), screen_.venda.cupPedido, operador_,
                  liberacao.autorizador);
      // `itens` refers to the screen's own rows, which this refresh may replace, so the loop must
      // not go on after it.
      screen_.filtrar_itens();
      screen_.calcular_total();
      return;
    }
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha F4 Retirar Item", e.what());
  }
}

}  // namespace app
