#pragma once
// TdmProduto: the product register's data module. It holds the products as last searched
// (tblProduto), the NCM codes and packages a product chooses from (tblNCM, tblEmbalagem),
// and reads, writes and deletes one product row. Every value is bound. A product that sale
// items name is never deleted: the schema has no foreign keys, and the sales would lose
// their items' product for reprint, cancellation and stock reversal.
#include <optional>
#include <string>

#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

// The columns of PRODUTO that the register edits.
struct ProductRecord {
  int proId = 0;
  int ncmId = 0;
  int embId = 0;
  std::string codInterno;
  std::string descricao;
  util::Currency vlrVenda;
  util::Currency vlrCusto;
  util::Currency vlrCompra;
  double codBarras = 0;  // a float column: the bar code's digits as a number
  util::DateTime dtaCadastro;
  double perIpi = 0;
  double perIbpt = 0;
  double perPis = 0;
  double perCofins = 0;
  double perIcms = 0;
  std::string cstPis;
  std::string cstCofins;
  std::string cstCsosn;
  std::string cest;
  bool tipoNormal = false;
  bool tipoSubstituido = false;
  bool inativoVenda = false;
};

// A bar code as typed: blank reads as 0, else up to 14 digits (a float column holds them
// exactly); anything else is refused with CadastroInvalido.
double LerCodigoBarras(const std::string& texto);

// The positions of the product search's criterion (cbxIndice).
inline constexpr int kPesquisaCodigo = 0;
inline constexpr int kPesquisaBarras = 1;
inline constexpr int kPesquisaDescricao = 2;

class TdmProduto {
 public:
  explicit TdmProduto(db::Connection& connection) : connection_(connection) {}

  // The products with PRO_ID above 0 (PRO_ID, PRO_COD_INTERNO, PRO_DESCRICAO,
  // PRO_VLR_VENDA) into tblProduto. A text that is not blank narrows them by the criterion
  // at `indice`: the internal code equal to it (ordered by key), the bar code equal to it
  // (LerCodigoBarras; ordered by key), or the description LIKE it, with
  // the wildcards the operator typed (ordered by description). Any other position narrows
  // nothing.
  void Pesquisar(int indice, const std::string& texto);
  // Every NCM code (NCM_ID, NCM_CODIGO) and package (EMB_ID, EMB_DESCRICAO) into tblNCM
  // and tblEmbalagem, for the product's page (the search does not need them).
  void AbrirListas();
  // The next value of the product key generator, taken for a new product.
  int NovoCodigo();

  std::optional<ProductRecord> Ler(int proId);
  void Inserir(const ProductRecord& produto);
  // Throws when the product's row is no longer there.
  void Alterar(const ProductRecord& produto);
  // Deletes the product in one transaction with the check that no sale item names it;
  // throws CadastroInvalido saying why when one does.
  void Excluir(int proId);

  db::ResultSet tblProduto;
  db::ResultSet tblNCM;
  db::ResultSet tblEmbalagem;

 private:
  db::Connection& connection_;
};

}  // namespace app
