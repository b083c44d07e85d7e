/*
 * Runs the SQL of the product register: the search, the lists of NCM codes and packages, the key
 * generator, and the read, insert, update and delete of one product. Searches and lists stay in
 * public result sets that the form reads, while Ler hands over a record of its own. Inserir and
 * Alterar share kColunasEditadas and EditedValues, so both write the same 19 columns. A new
 * product takes its key from NovoCodigo before Inserir is called.
 */
#include "app/core/registers/dm_produto.h"

#include <stdexcept>

#include "app/core/registers/register_input.h"
#include "dfe/layout/layout_text.h"
#include "util/strings.h"

namespace app {

namespace {

// The columns a save writes, in the order of EditedValues.
constexpr const char* kColunasEditadas[] = {
    "ncm_id",         "emb_id",          "pro_descricao",        "pro_vlr_venda",    "pro_vlr_custo",
    "pro_vlr_compra", "pro_cod_barras",  "pro_per_ipi",          "pro_per_ibpt",     "pro_per_pis",
    "pro_per_cofins", "pro_per_icms",    "pro_cst_pis",          "pro_cst_cofins",   "pro_cst_csosn",
    "pro_cest",       "pro_tipo_normal", "pro_tipo_substituido", "pro_inativo_venda"};

const char* Flag(bool value) { return value ? "T" : "F"; }

// Must list its values in the order of kColunasEditadas, one for each column. They bind by
// position, so swapping two percentages here would store each in the other's column without an
// error.
db::Params EditedValues(const ProductRecord& p) {
  return {p.ncmId,
          p.embId,
          p.descricao,
          p.vlrVenda,
          p.vlrCusto,
          p.vlrCompra,
          p.codBarras,
          p.perIpi,
          p.perIbpt,
          p.perPis,
          p.perCofins,
          p.perIcms,
          p.cstPis,
          p.cstCofins,
          p.cstCsosn,
          p.cest,
          Flag(p.tipoNormal),
          Flag(p.tipoSubstituido),
          Flag(p.inativoVenda)};
}

}  // namespace

double LerCodigoBarras(const std::string& texto) {
  const std::string digitos = util::Trim(texto);
  if (digitos.empty()) return 0;
  // The length is checked before the conversion: 14 digits fit a long long, and lie below 2^53, up
  // to which a double holds every whole number. Leading zeros do not survive, so "00123" is kept
  // as 123.
  if (!pcn::TextoNumerico(digitos) || digitos.size() > 14)
    throw CadastroInvalido("Código de barras inválido: digite até 14 números, sem letras ou sinais.");
  return static_cast<double>(std::stoll(digitos));
}

void TdmProduto::Pesquisar(int indice, const std::string& texto) {
  // The blank at the end matters, as the "AND ..." pieces are appended straight to it. With a
  // blank text nothing is appended, so the rows then come in no set order.
  std::string sql = "SELECT pro_id, pro_cod_interno, pro_descricao, pro_vlr_venda FROM produto WHERE pro_id > 0 ";
  db::Params params;
  const std::string valor = util::Trim(texto);
  if (!valor.empty()) {
    if (indice == kPesquisaCodigo) {
      sql += "AND pro_cod_interno = ? ORDER BY pro_id";
      params.emplace_back(valor);
    } else if (indice == kPesquisaBarras) {
      sql += "AND pro_cod_barras = ? ORDER BY pro_id";
      // A malformed code throws here, before the query runs, so tblProduto still holds the
      // previous search.
      params.emplace_back(LerCodigoBarras(valor));
    } else if (indice == kPesquisaDescricao) {
      // No wildcard is added: "CAFE" finds only that exact description, "CAFE%" those that begin
      // with it.
      sql += "AND pro_descricao LIKE ? ORDER BY pro_descricao";
      params.emplace_back(valor);
    }
  }
  tblProduto = connection_.Execute(sql, params);
}

void TdmProduto::AbrirListas() {
  tblNCM = connection_.Execute("SELECT ncm_id, ncm_codigo FROM ncm ORDER BY ncm_codigo");
  tblEmbalagem = connection_.Execute("SELECT emb_id, emb_descricao FROM embalagem ORDER BY emb_descricao");
}

// A generator's step is not undone by a rollback, so a number taken for a product that is then
// cancelled is not handed out again and leaves a gap in the keys.
int TdmProduto::NovoCodigo() {
  const db::ResultSet gerado = connection_.Execute("SELECT GEN_ID(gen_produto_id, 1) AS ultimo FROM rdb$database");
  return static_cast<int>(gerado(0, "ULTIMO").AsInteger());
}

std::optional<ProductRecord> TdmProduto::Ler(int proId) {
  const db::ResultSet row = connection_.Execute(
      "SELECT pro_id, ncm_id, emb_id, pro_cod_interno, pro_descricao, pro_vlr_venda, pro_vlr_custo, pro_vlr_compra, "
      "pro_cod_barras, pro_dta_cadastro, pro_per_ipi, pro_per_ibpt, pro_per_pis, pro_per_cofins, pro_per_icms, "
      "pro_cst_pis, pro_cst_cofins, pro_cst_csosn, pro_cest, pro_tipo_normal, pro_tipo_substituido, "
      "pro_inativo_venda FROM produto WHERE pro_id = ?",
      {proId});
  if (row.Empty()) return std::nullopt;
  const auto v = [&row](const char* column) -> const db::Value& { return row(0, column); };
  ProductRecord p;
  p.proId = static_cast<int>(v("PRO_ID").AsInteger());
  p.ncmId = static_cast<int>(v("NCM_ID").AsInteger());
  p.embId = static_cast<int>(v("EMB_ID").AsInteger());
  p.codInterno = v("PRO_COD_INTERNO").AsString();
  p.descricao = v("PRO_DESCRICAO").AsString();
  p.vlrVenda = v("PRO_VLR_VENDA").AsCurrency();
  p.vlrCusto = v("PRO_VLR_CUSTO").AsCurrency();
  p.vlrCompra = v("PRO_VLR_COMPRA").AsCurrency();
  p.codBarras = v("PRO_COD_BARRAS").AsDouble();
  // A null date becomes an empty DateTime, which Inserir turns back into null.
  p.dtaCadastro = v("PRO_DTA_CADASTRO").IsNull() ? util::DateTime() : v("PRO_DTA_CADASTRO").AsDateTime();
  p.perIpi = v("PRO_PER_IPI").AsDouble();
  p.perIbpt = v("PRO_PER_IBPT").AsDouble();
  p.perPis = v("PRO_PER_PIS").AsDouble();
  p.perCofins = v("PRO_PER_COFINS").AsDouble();
  p.perIcms = v("PRO_PER_ICMS").AsDouble();
  p.cstPis = v("PRO_CST_PIS").AsString();
  p.cstCofins = v("PRO_CST_COFINS").AsString();
  p.cstCsosn = v("PRO_CST_CSOSN").AsString();
  p.cest = v("PRO_CEST").AsString();
  p.tipoNormal = v("PRO_TIPO_NORMAL").AsFlag();
  p.tipoSubstituido = v("PRO_TIPO_SUBSTITUIDO").AsFlag();
  p.inativoVenda = v("PRO_INATIVO_VENDA").AsFlag();
  return p;
}

void TdmProduto::Inserir(const ProductRecord& produto) {
  // These three columns are written only on insert; Alterar leaves the internal code and the
  // registration date as they were first stored.
  std::string colunas = "pro_id, pro_cod_interno, pro_dta_cadastro";
  std::string marcas = "?, ?, ?";
  for (const char* coluna : kColunasEditadas) {
    colunas += std::string(", ") + coluna;
    marcas += ", ?";
  }
  db::Params params{produto.proId, produto.codInterno,
                    produto.dtaCadastro.IsEmpty() ? db::Value(nullptr) : db::Value(produto.dtaCadastro)};
  // The edited values follow the three above, in the same order as the columns: 22 marks and 22
  // values in all.
  const db::Params editados = EditedValues(produto);
  params.insert(params.end(), editados.begin(), editados.end());
  connection_.Execute("INSERT INTO produto (" + colunas + ") VALUES (" + marcas + ")", params);
}

void TdmProduto::Alterar(const ProductRecord& produto) {
  std::string atribuicoes;
  for (const char* coluna : kColunasEditadas) {
    if (!atribuicoes.empty()) atribuicoes += ", ";
    atribuicoes += std::string(coluna) + " = ?";
  }
  // The key goes last because the WHERE mark comes after the 19 marks of the SET list.
  db::Params params = EditedValues(produto);
  params.emplace_back(produto.proId);
  // Only the register's columns: the stock and prices other programs keep stay as they are.
  const db::ResultSet alterado =
      connection_.Execute("UPDATE produto SET " + atribuicoes + " WHERE pro_id = ? RETURNING pro_id", params);
  // RETURNING tells whether a row was matched; no row and a row with a null key both count as not
  // found.
  if (alterado.Empty() || alterado(0, "PRO_ID").IsNull())
    throw std::runtime_error("Produto " + std::to_string(produto.proId) + " não encontrado: foi excluído?");
}

void TdmProduto::Excluir(int proId) {
  // The count and the delete share this transaction. When a sale item names the product, the throw
  // leaves before both the DELETE and the Commit.
  db::Transaction transaction(connection_);
  const long long itens =
      transaction.Execute("SELECT COUNT(*) AS itens FROM item_nfce WHERE pro_id = ?", {proId})(0, "ITENS").AsInteger();
  if (itens > 0)
    throw CadastroInvalido("Este produto está em " + std::to_string(itens) +
                           " item(ns) de venda e não pode ser excluído: as vendas precisam dele para reimpressão, "
                           "cancelamento e estorno do estoque.");
  transaction.Execute("DELETE FROM produto WHERE pro_id = ?", {proId});
  transaction.Commit();
}

}  // namespace app
