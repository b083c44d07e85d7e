#pragma once
// The product register (TFrm_Cad_Rapido_Produto) without its widgets: the list of products
// with its search bar, and the product's page, never both enabled at once. "Novo" takes a
// new key from the generator (the internal code equals it) and shows an empty page; "Editar"
// shows the current product; "Gravar" checks the page (validar_produto), writes the row and
// goes back to the list; "Cancelar" goes back without writing. A product that sale items
// name is not deleted. From the page the NCM and package registers open on the product's
// own code, and the report previews the list as searched.
#include <cstddef>
#include <optional>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/registers/dm_produto.h"
#include "app/core/registers/register_dialogs.h"
#include "app/db/db_connection.h"
#include "util/datetime.h"

namespace app {

struct DefinicaoRegistro;

enum class ProductTab { Lista, Cadastro };  // tbsLista, tbsCadastro

// The product's page as the operator sees and types it.
struct ProductPage {
  int proId = 0;
  std::string codInterno;  // read only: the key
  std::string codBarras;   // digits
  std::string descricao;
  int ncmId = 0;  // a row of tblNCM; 0: none
  int embId = 0;  // typed, or a row of tblEmbalagem; 0: none
  util::DateTime dtaCadastro;
  std::string vlrCompra;  // values and percentages as typed: "1.234,56"
  std::string vlrVenda;
  std::string vlrCusto;
  bool inativoVenda = false;
  std::string cstCsosn;  // the "IMPOSTOS" tab
  std::string perIcms;
  std::string perIpi;
  std::string perPis;
  std::string perCofins;
  std::string cstPis;
  std::string cstCofins;
  std::string perIbpt;
  std::string cest;
  bool tipoNormal = false;
  bool tipoSubstituido = false;
};

// The sizes of the page's text columns.
inline constexpr std::size_t kTamanhoDescricao = 80;
inline constexpr std::size_t kTamanhoCstCsosn = 5;
inline constexpr std::size_t kTamanhoCstPis = 5;
inline constexpr std::size_t kTamanhoCstCofins = 10;
inline constexpr std::size_t kTamanhoCest = 10;

class ProductRegister {
 public:
  ProductRegister(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                  const ProductRegisterDialogs& dialogos);

  void FormShow();  // the first search
  void btnPesquisarClick();
  void btnCadastrarClick();   // F2
  void btnEditarClick();      // F3 and the grid's double click
  void btnExcluirClick();     // F4
  void btnRelatoriosClick();  // F5
  void btnGravarClick();      // F6
  void btnCancelarClick();    // F7
  void btnNCMClick();
  void btnEmbalagemClick();
  // Shows the missing items, "FALTAM DADOS A SEREM PREENCHIDOS" first; true when none.
  bool validar_produto();

  // The search bar and the grid's current row.
  int cbxIndice = kPesquisaDescricao;
  std::string edtCampo;
  std::optional<std::size_t> linhaAtual;
  // The product's page.
  ProductPage pagina;

  ProductTab Aba() const { return aba_; }
  const TdmProduto& Dados() const { return dm_; }
  // Whether the last event wants the page's first field focused; cleared by the call.
  bool TakeFocusRequest();

 private:
  // The list searched again by `indice` and `texto`, standing on the product `proId` when listed.
  void Pesquisar(int indice, const std::string& texto, std::optional<int> proId);
  void AbrirPagina(const ProductRecord& produto, bool novo);
  void MostrarPagina(const ProductRecord& produto);
  ProductRecord LerPagina() const;
  std::optional<int> ProIdAtual() const;
  void VoltarParaLista(std::optional<int> proId);
  void AbrirCadastro(const DefinicaoRegistro& definicao, RegisterDialog& dialogo, int id);
  void Reportar(const char* texto, const std::exception& e);

  db::Connection& connection_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  ProductRegisterDialogs dialogos_;
  TdmProduto dm_;
  ProductTab aba_ = ProductTab::Lista;
  bool novo_ = false;
  bool focar_ = false;
};

}  // namespace app
