/*
 * Decides whether an item may enter the sale, stopping at the first refusal: stock, then quantity,
 * code and price. The stock is fetched through the callback only when stock checking is on. A
 * shortage with only the warning setting fills the panel text and lets the item go on to the other
 * checks.
 */
#include "app/stock_decision.h"

#include "util/number_format.h"
#include "util/strings.h"

namespace {

// The stock as the error dialog writes it: shortest form, decimal comma ("2,9999", "0").
std::string ShortMoneyText(util::Currency value) {
  // The four decimals put a comma in the way of the loop: "10,0000" shrinks to "10," and then to
  // "10", not to "1".
  std::string text = value.ToString(4, ',');
  while (text.back() == '0') text.pop_back();
  if (text.back() == ',') text.pop_back();
  return text;
}

EntryVerdict Refused(EntryVerdict verdict, std::string warning) {
  verdict.accepted = false;
  verdict.warningText = std::move(warning);
  return verdict;
}

}  // namespace

EntryVerdict verificar_estoque(const ItemEntry& item, const StockSettings& settings,
                               const std::function<util::Currency()>& consultarEstoque) {
  EntryVerdict verdict;
  if (settings.consultaEstoque) {
    const util::Currency stock = consultarEstoque();
    if (stock < util::Currency::FromDouble(item.quantidade)) {
      if (settings.avisoEstoque || settings.bloqueiaSemEstoque) {
        verdict.panelText = item.codigo + " PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [" +
                            util::FormatFixed(stock.ToDouble(), 2, ',') + "]";
      }
      if (settings.bloqueiaSemEstoque) {
        verdict.accepted = false;
        verdict.errorText = "PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [" + ShortMoneyText(stock) + "]";
        return verdict;
      }
    }
  }
  if (item.quantidade < 0) return Refused(verdict, "Quantidade NÃO Informada!");
  if (util::Trim(item.codigo).empty()) return Refused(verdict, "Produto NÃO Informado!");
  if (item.valor < util::Currency()) return Refused(verdict, "Valor do Produto NÃO Informado!");
  return verdict;
}
