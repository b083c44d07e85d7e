#pragma once
// The NCM register (TFrm_Cad_NCM) and the package register (TFrm_Cad_Embalagem) without
// their widgets. Both share one layout and one set of rules, told apart by their
// description: a search over the table by the text of an editable criterion box, a grid of
// the rows found, and a bottom panel (pnlGravar) with two edit fields, shown by "Novo" and
// "Editar" and hidden by "Gravar" and "Cancelar". Every value is bound; an unknown criterion
// searches without a condition; a row that products name is not deleted.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/db/db_connection.h"

namespace app {

struct CampoRegistro {
  const char* coluna;
  const char* legenda;
  std::size_t tamanho;  // characters of the column
  bool maiusculas;      // typed in upper case
};

struct PesquisaRegistro {
  const char* item;      // the criterion's text
  const char* condicao;  // with one parameter: the typed text
  bool numerica;         // the text must be a whole number
};

struct DefinicaoRegistro {
  const char* titulo;
  const char* tabela;
  const char* chave;
  std::array<CampoRegistro, 2> campos;
  std::vector<PesquisaRegistro> pesquisas;
  std::vector<std::string> itensPesquisa;  // the criterion box's items
  std::string indicePadrao;
  std::string campoPadrao;
  const char* colunaInativa;  // set to 'F' on a new row; nullptr: none
  const char* colunaProduto;  // the PRODUTO column that names a row of this table
  const char* emUsoInicio;    // the refusal to delete a row in use: start + count + end
  const char* emUsoFim;
};

extern const DefinicaoRegistro kCadastroNCM;
extern const DefinicaoRegistro kCadastroEmbalagem;

class SimpleRegister {
 public:
  SimpleRegister(const DefinicaoRegistro& definicao, db::Connection& connection, Prompter& prompter,
                 ErrorLog& errorLog);

  // The whole table, or only the row `id` (the register opened on a product's own row).
  void AbrirTodos();
  void AbrirNoRegistro(int id);

  void btnPesquisarClick();
  void btnCadastrarClick();  // "Novo"
  void btnEditarClick();
  void btnGravarClick();
  void btnCancelarClick();
  void btnExcluirClick();  // no confirmation
  // Whether the row `id` may be deleted: no product names it. When one does, the transaction
  // ends and the operator is told why.
  bool liberarExcluir(db::Transaction& transaction, int id);

  const DefinicaoRegistro& Definicao() const { return definicao_; }
  // The rows shown: the key and the two fields.
  const db::ResultSet& Linhas() const { return linhas_; }
  bool pnlGravarVisivel() const { return estado_ != Estado::Navegando; }
  // Whether the last event wants the first edit field focused; cleared by the call.
  bool TakeFocusRequest();

  // The criterion box and the search field.
  std::string cbxIndice;
  std::string edtCampo;
  std::optional<std::size_t> linhaAtual;  // the grid's current row
  std::array<std::string, 2> valores;     // the edit fields of pnlGravar

 private:
  enum class Estado { Navegando, Inserindo, Editando };

  void Abrir(const std::string& condicao, const db::Params& params);
  std::optional<int> IdAtual() const;
  int Gravar();
  void Mostrar(int id);
  std::string Selecao() const;

  const DefinicaoRegistro& definicao_;
  db::Connection& connection_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  db::ResultSet linhas_;
  Estado estado_ = Estado::Navegando;
  bool focar_ = false;
};

}  // namespace app
