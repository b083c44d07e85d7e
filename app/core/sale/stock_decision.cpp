/*
 * Builds one verdict for an entered item, returning at the first refusal. A stock shortage that
 * only warns leaves its panel text in the verdict and lets the field checks go on.
 */
#include "app/core/sale/stock_decision.h"

#include "util/number_format.h"
#include "util/number_text.h"
#include "util/strings.h"

namespace {

// Works on a copy of the verdict so far, so a panel text from the stock check travels on with the
// refusal.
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
    // Called only with the query on, so an empty function does no harm when it is off.
    const util::Currency stock = consultarEstoque();
    if (stock < util::Currency::FromDouble(item.quantidade)) {
      // Blocking also fills the panel, so a blocked item carries both texts.
      if (settings.avisoEstoque || settings.bloqueiaSemEstoque) {
        verdict.panelText = item.codigo + " PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [" +
                            util::FormatFixed(stock.ToDouble(), 2, ',') + "]";
      }
      if (settings.bloqueiaSemEstoque) {
        verdict.accepted = false;
        // The stock in its shortest form, decimal comma: "2,9999", "0".
        verdict.errorText =
            "PRODUTO SEM ESTOQUE! DISPONIVEL APENAS [" + util::FormatarDecimal(stock.ToDouble(), ',', "0.####") + "]";
        return verdict;
      }
    }
  }
  if (item.quantidade < 0) return Refused(verdict, "Quantidade NÃO Informada!");
  if (util::Trim(item.codigo).empty()) return Refused(verdict, "Produto NÃO Informado!");
  if (item.valor < util::Currency()) return Refused(verdict, "Valor do Produto NÃO Informado!");
  return verdict;
}
