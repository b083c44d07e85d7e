#include "app/core/sale/product_search.h"

#include <stdexcept>

#include "util/cp1252.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace {

const char* const kBase =
    "SELECT produto.pro_id, pro_descricao, pro_qtd_estoque, pro_vlr_venda, pro_cod_interno, pro_referencia, "
    "produto.ncm_id, pro_tipo_importado, pro_tipo_normal, pro_tipo_substituido, col_nome, pro_vlr_compra, "
    "pro_vlr_balcao, produto.emb_id, pro_cod_barras, pro_vlr_custo, pro_compor_receita, pro_agrupar, "
    "pro_inativo_venda, pro_inativo_compra, pro_est_virtual "
    "FROM produto LEFT JOIN fornecedor ON produto.for_id = fornecedor.for_id "
    "LEFT JOIN colaborador ON fornecedor.col_id = colaborador.col_id WHERE produto.pro_id > 0";

// A text parameter typed by its own length rather than the column's, so a text longer
// than the column is compared (and found nowhere) instead of failing the statement.
const std::string kTextParam = "CAST(? AS VARCHAR(" + std::to_string(kMaxSearchText) + ") CHARACTER SET UTF8)";

// The comparison `column op` with `text`; a text longer than any parameter can match no
// column of the shop, so it asks for nothing.
std::string Compared(const std::string& column, const char* op, const std::string& text, db::Params& params) {
  if (util::Utf8Length(text) > kMaxSearchText) return "1 = 0";
  params.emplace_back(text);
  return column + " " + op + " " + kTextParam;
}

// "text%" as a LIKE pattern. Without wildcards of its own the same set is asked with
// STARTING WITH, which the engine answers from the column's index.
std::string Prefixed(const std::string& column, const std::string& text, db::Params& params) {
  if (text.find_first_of("%_") == std::string::npos) return Compared(column, "STARTING WITH", text, params);
  return Compared(column, "LIKE", text + "%", params);
}

// The accent fold of the schema's description trigger, with the same table: each letter of
// kAccented (all of them two bytes in UTF-8) becomes the letter at its place in kPlain.
constexpr std::string_view kAccented = "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
constexpr std::string_view kPlain = "AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeiiiinooooouuuuyy";
static_assert(kAccented.size() == 2 * kPlain.size());

std::string FoldAccents(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = i + 1 < text.size() ? kAccented.find(text.substr(i, 2)) : std::string_view::npos;
    if (at != std::string_view::npos && at % 2 == 0) {
      folded += kPlain[at / 2];
      ++i;
    } else {
      folded += text[i];
    }
  }
  return folded;
}

// The trimmed text of a search; invalid UTF-8 is refused before it reaches the engine.
std::string SearchText(std::string_view text) {
  if (!util::IsValidUtf8(text)) throw std::runtime_error(kInvalidSearchText);
  return util::Trim(text);
}

// The ordering of a search by `column`. A LIKE pattern is checked on every row, so the
// ordering is given as an expression: the engine then sorts the few rows found instead of
// walking the column's whole index in order and fetching every product from it.
std::string OrderFor(const std::string& condition, const std::string& column) {
  return condition.find(" LIKE ") != std::string::npos ? column + " || ''" : column;
}

// Key order written as an expression, for the same reason: the few rows found are sorted
// instead of the whole primary-key index being walked.
const char* const kOrdemChave = "produto.pro_id + 0";

}  // namespace

db::ResultSet ProductSearch::Run(const std::string& condition, const db::Params& params,
                                 const std::string& orderBy) const {
  std::string sql = kBase;
  if (onlyForSale_) sql += " AND COALESCE(produto.pro_inativo_venda, 'F') <> 'T'";
  if (!condition.empty()) sql += " AND " + condition;
  sql += " ORDER BY " + orderBy;
  return connection_.Execute(sql, params);
}

db::ResultSet ProductSearch::All() const { return Run("", {}, "produto.pro_id"); }

db::ResultSet ProductSearch::ByPrefix(const std::string& column, const std::string& text) const {
  db::Params params;
  const std::string condition = Prefixed(column, text, params);
  return Run(condition, params, OrderFor(condition, column));
}

bool ProductSearch::HasFoldedDescription() const {
  if (!foldedDescription_) {
    foldedDescription_ = !connection_
                              .Execute(
                                  "SELECT 1 AS found FROM rdb$relation_fields WHERE rdb$relation_name = 'PRODUTO' "
                                  "AND rdb$field_name = 'PRO_DESCRICAO_BUSCA'")
                              .Empty();
  }
  return *foldedDescription_;
}

db::ResultSet ProductSearch::ByDescription(const std::string& text) const {
  if (!HasFoldedDescription()) return ByPrefix("produto.pro_descricao", text);
  // The folded description, as the schema's index on it is written (the copy is kept only
  // where folding changes the description). Found through that index, the few rows are
  // then sorted by description.
  db::Params params;
  return Run(Prefixed("COALESCE(produto.pro_descricao_busca, produto.pro_descricao)", FoldAccents(text), params),
             params, "produto.pro_descricao || ''");
}

db::ResultSet ProductSearch::Search(std::string_view indexText, std::string_view textIn) const {
  const std::string index = util::UpperCase(util::Trim(indexText));
  const std::string text = SearchText(textIn);
  if (index.empty() || text.empty()) return All();
  db::Params params;
  if (index == "DESCRICAO") return ByDescription(text);
  if (index == "NOME CURTO") return ByPrefix("pro_nome_curto", text);
  if (index == "FORNECEDOR") return Run(Prefixed("col_nome", text, params), params, kOrdemChave);
  if (index == "INTERNO") return Run(Compared("pro_cod_interno", "=", text, params), params, "pro_cod_interno");
  if (index == "CODIGO") return Run(Compared("pro_cod_interno", "=", text, params), params, kOrdemChave);
  if (index == "REFERENCIA") return Run(Compared("pro_referencia", "=", text, params), params, "pro_referencia");
  if (index == "BARRAS") {
    double barcode = 0;
    if (!util::TryParseDouble(text, barcode)) return Run("1 = 0", {}, kOrdemChave);
    return Run("pro_cod_barras = ?", {barcode}, kOrdemChave);
  }
  throw std::runtime_error("Indice Indicado Está Incorreto!");
}

db::ResultSet ProductSearch::LiveSearch(std::string_view indexText, std::string_view textIn) const {
  const std::string index = util::UpperCase(util::Trim(indexText));
  const std::string text = SearchText(textIn);
  if (index == "DESCRICAO") return ByDescription(text);
  if (index != "FORNECEDOR") return All();
  return ByPrefix("colaborador.col_nome", text);
}
