/*
 * Loads the shop's payment methods for the payments screen and classifies them by name. Rows that
 * are inactive or not receivable are skipped, and the rest keep the PAG_ID order. The debit and
 * credit tests work on the upper-cased name, which is also the text shown on the line.
 */
#include "app/core/finish/payment_methods.h"

#include "util/strings.h"

namespace app {

std::string PaymentMethod::LineText() const { return util::UpperCase(descricao); }

// rfind with position 0 tests only the beginning: "Debito Loja" matches, "Cartao Debito" does not.
bool PaymentMethod::IsDebit() const { return LineText().rfind("DEBITO", 0) == 0; }

bool PaymentMethod::IsCredit() const { return LineText().rfind("CREDITO", 0) == 0; }

std::vector<PaymentMethod> ReadPaymentMethods(db::Connection& connection) {
  // The order matters because the payments screen identifies a method by its position in this
  // list.
  const db::ResultSet rows = connection.Execute(
      "SELECT pag_id, pag_descricao, pag_cta_receber, pag_ativo, pag_parcelar, pag_parc_loja, pag_desconto_promo, "
      "pag_baixar_titulo, pag_per_desconto, pag_per_acrescimo, pag_taxa_operadora, pag_custo_recebimento, "
      "ban_codigo, bct_conta FROM pagamentos ORDER BY pag_id");
  std::vector<PaymentMethod> methods;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    if (!rows(row, "PAG_CTA_RECEBER").AsFlag() || !rows(row, "PAG_ATIVO").AsFlag()) continue;
    PaymentMethod method;
    method.descricao = rows(row, "PAG_DESCRICAO").AsString();
    // Compared as stored, before any upper-casing.
    if (method.descricao == "MOEDAS") continue;
    method.pagId = static_cast<int>(rows(row, "PAG_ID").AsInteger());
    method.parcelar = rows(row, "PAG_PARCELAR").AsFlag();
    method.parcLoja = rows(row, "PAG_PARC_LOJA").AsFlag();
    method.descontoPromo = rows(row, "PAG_DESCONTO_PROMO").AsFlag();
    method.baixarTitulo = rows(row, "PAG_BAIXAR_TITULO").AsFlag();
    method.perDesconto = rows(row, "PAG_PER_DESCONTO").AsDouble();
    method.perAcrescimo = rows(row, "PAG_PER_ACRESCIMO").AsDouble();
    method.taxaOperadora = rows(row, "PAG_TAXA_OPERADORA").AsDouble();
    method.custoRecebimento = rows(row, "PAG_CUSTO_RECEBIMENTO").AsDouble();
    method.banCodigo = util::Trim(rows(row, "BAN_CODIGO").AsString());
    method.bctConta = util::Trim(rows(row, "BCT_CONTA").AsString());
    methods.push_back(std::move(method));
  }
  return methods;
}

}  // namespace app
