/*
 * Runs a two-field table editor from a DefinicaoRegistro: the SQL is put together from the
 * definition's names, and typed values travel as parameters. Opening and searching fill linhas_
 * and linhaAtual, from which IdAtual takes the key that editing and deleting work on. estado_
 * moves from Navegando to Inserindo or Editando and back, and Gravar reads it to choose INSERT or
 * UPDATE. After a save or a delete the rows are rebuilt in memory instead of searched again, so
 * the operator's last result stays. Saving and deleting send database exceptions to the error log;
 * searching lets them reach the caller.
 */
#include "app/core/registers/simple_register.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/core/registers/register_input.h"
#include "dfe/layout/layout_text.h"
#include "util/strings.h"

namespace app {

// The initialisers follow the member order of DefinicaoRegistro. Both searches use LIKE on the
// text as typed, so a partial match needs the operator's own wildcard.
const DefinicaoRegistro kCadastroNCM{
    "CADASTRO DE NCM",
    "ncm",
    "NCM_ID",
    {{{"NCM_CODIGO", "Código", 15, true}, {"NCM_DESCRICAO", "Descritivo", 60, false}}},
    {{"CODIGO", "ncm_codigo LIKE ?", false}, {"DESCRICAO", "ncm_descricao LIKE ?", false}},
    {"CODIGO", "DESCRICAO"},
    "CODIGO",
    "",
    nullptr,
    "ncm_id",
    "Este NCM está no cadastro de ",
    " produto(s) e não pode ser excluído.",
};

// UNIDADE is not among the box's items, but typing it works, because btnPesquisarClick compares
// with `pesquisas` and not with itensPesquisa.
const DefinicaoRegistro kCadastroEmbalagem{
    "Cadastro de Grupos",
    "embalagem",
    "EMB_ID",
    {{{"EMB_DESCRICAO", "Descrição", 50, true}, {"EMB_UNIDADE", "Unidade", 5, false}}},
    {{"CODIGO", "emb_id = ?", true},
     {"UNIDADE", "emb_unidade LIKE ?", false},
     {"DESCRICAO", "emb_descricao LIKE ?", false}},
    {"CODIGO", "DESCRICAO"},
    "DESCRICAO",
    "%",
    "EMB_ATIVO",
    "emb_id",
    "Esta embalagem está no cadastro de ",
    " produto(s) e não pode ser excluída.",
};

namespace {

// `rows` without row `skip`, and with `extra` at its end when given.
db::ResultSet Rebuilt(const db::ResultSet& rows, std::optional<std::size_t> skip, const db::ResultSet& extra) {
  // `extra` must have the columns of `rows` in the same order, since cells are copied by position.
  // A default `extra` has no rows and adds nothing.
  db::ResultSet result(rows.Columns());
  const auto append = [&result](const db::ResultSet& from, std::optional<std::size_t> left) {
    for (std::size_t i = 0; i < from.RowCount(); ++i) {
      // An empty optional equals no index, so std::nullopt leaves no row out.
      if (left == i) continue;
      std::vector<db::Value> row;
      for (std::size_t c = 0; c < from.ColumnCount(); ++c) row.push_back(from.At(i, c));
      result.AddRow(std::move(row));
    }
  };
  append(rows, skip);
  append(extra, std::nullopt);
  return result;
}

}  // namespace

SimpleRegister::SimpleRegister(const DefinicaoRegistro& definicao, db::Connection& connection, Prompter& prompter,
                               ErrorLog& errorLog)
    : cbxIndice(definicao.indicePadrao),
      edtCampo(definicao.campoPadrao),
      definicao_(definicao),
      connection_(connection),
      prompter_(prompter),
      errorLog_(errorLog) {}

std::string SimpleRegister::Selecao() const {
  return std::string("SELECT ") + definicao_.chave + ", " + definicao_.campos[0].coluna + ", " +
         definicao_.campos[1].coluna + " FROM " + definicao_.tabela;
}

// The assignment happens after Execute returns, so a failed query leaves the former rows and
// current row in place.
void SimpleRegister::Abrir(const std::string& condicao, const db::Params& params) {
  linhas_ = connection_.Execute(Selecao() + (condicao.empty() ? "" : " WHERE " + condicao), params);
  linhaAtual = linhas_.Empty() ? std::nullopt : std::optional<std::size_t>(0);
}

void SimpleRegister::AbrirTodos() { Abrir({}, {}); }

void SimpleRegister::AbrirNoRegistro(int id) { Abrir(std::string(definicao_.chave) + " = ?", {id}); }

void SimpleRegister::btnPesquisarClick() {
  const std::string indice = util::Trim(cbxIndice);
  for (const PesquisaRegistro& pesquisa : definicao_.pesquisas) {
    if (!util::SameText(indice, pesquisa.item)) continue;
    if (!pesquisa.numerica) return Abrir(pesquisa.condicao, {edtCampo});
    const std::string numero = util::Trim(edtCampo);
    // Nine digits at most: 999999999 fits an int, so std::stoi below cannot overflow, while ten
    // digits could.
    if (!pcn::TextoNumerico(numero) || numero.size() > 9) {
      prompter_.ShowWarning("Para pesquisar por " + std::string(pesquisa.item) + " digite apenas números.");
      return;
    }
    return Abrir(pesquisa.condicao, {std::stoi(numero)});
  }
  // A criterion typed into the box that is none of the register's: every row.
  AbrirTodos();
}

void SimpleRegister::btnCadastrarClick() {
  if (estado_ != Estado::Navegando) return;
  valores = {};
  estado_ = Estado::Inserindo;
  focar_ = true;
}

void SimpleRegister::btnEditarClick() {
  if (estado_ != Estado::Navegando || !IdAtual()) return;
  // Filled from the row in the grid, by column name, without reading the table again.
  for (std::size_t i = 0; i < valores.size(); ++i)
    valores[i] = linhas_(*linhaAtual, definicao_.campos[i].coluna).AsString();
  estado_ = Estado::Editando;
  focar_ = true;
}

void SimpleRegister::btnGravarClick() {
  if (estado_ == Estado::Navegando) return;
  try {
    // Checked before estado_ changes, so a refusal leaves the panel open with the typed values.
    for (std::size_t i = 0; i < valores.size(); ++i)
      ConferirTamanho(definicao_.campos[i].legenda, valores[i], definicao_.campos[i].tamanho);
  } catch (const CadastroInvalido& e) {
    prompter_.ShowWarning(e.what());
    focar_ = true;
    return;
  }
  try {
    const int id = Gravar();
    // Set after Gravar, which still needs estado_ to tell a new row from an edited one.
    estado_ = Estado::Navegando;
    Mostrar(id);
    prompter_.ShowInfo("Cadastro Realizado com Sucesso");
  } catch (const std::exception& e) {
    estado_ = Estado::Navegando;
    errorLog_.registrar_erro("PDV", "Falha ao Cadastrar Registro", e.what());
  }
}

// Writes the two fields and returns the row's key. RETURNING gives the key in both branches, so a
// new row's generated key and an edited row's own key are read the same way.
int SimpleRegister::Gravar() {
  const CampoRegistro& a = definicao_.campos[0];
  const CampoRegistro& b = definicao_.campos[1];
  db::ResultSet gravado;
  if (estado_ == Estado::Inserindo) {
    std::string colunas = std::string(a.coluna) + ", " + b.coluna;
    std::string marcas = "?, ?";
    db::Params params{valores[0], valores[1]};
    if (definicao_.colunaInativa) {
      colunas += std::string(", ") + definicao_.colunaInativa;
      marcas += ", ?";
      params.emplace_back("F");
    }
    gravado = connection_.Execute(std::string("INSERT INTO ") + definicao_.tabela + " (" + colunas + ") VALUES (" +
                                      marcas + ") RETURNING " + definicao_.chave,
                                  params);
  } else {
    gravado =
        connection_.Execute(std::string("UPDATE ") + definicao_.tabela + " SET " + a.coluna + " = ?, " + b.coluna +
                                " = ? WHERE " + definicao_.chave + " = ? RETURNING " + definicao_.chave,
                            {valores[0], valores[1], *IdAtual()});
  }
  // An UPDATE whose key no longer exists raises no database error, it just returns no row; this
  // turns that into a failure instead of a success message.
  if (gravado.Empty() || gravado(0, definicao_.chave).IsNull())
    throw std::runtime_error("Registro não encontrado: foi excluído por outro usuário?");
  return static_cast<int>(gravado(0, definicao_.chave).AsInteger());
}

// The saved row read again and made current, after the other rows (an edited row leaves its
// old place).
void SimpleRegister::Mostrar(int id) {
  // With keys 5, 8, 9 shown and 8 saved, `anterior` is 1, the rows become 5, 9, 8 and linhaAtual
  // is 2. A new key is not found, so nothing is left out.
  std::optional<std::size_t> anterior;
  for (std::size_t i = 0; i < linhas_.RowCount(); ++i)
    if (linhas_(i, definicao_.chave).AsInteger() == id) anterior = i;
  const db::ResultSet lida = connection_.Execute(Selecao() + " WHERE " + definicao_.chave + " = ?", {id});
  linhas_ = Rebuilt(linhas_, anterior, lida);
  linhaAtual = linhas_.RowCount() - 1;
}

void SimpleRegister::btnCancelarClick() {
  // The panel goes too: its fields would otherwise go on editing the current row.
  estado_ = Estado::Navegando;
}

void SimpleRegister::btnExcluirClick() {
  const std::optional<int> id = IdAtual();
  if (!id) return;
  estado_ = Estado::Navegando;
  try {
    // The count of products and the DELETE share one transaction; leaving before Commit deletes
    // nothing.
    db::Transaction transaction(connection_);
    if (!liberarExcluir(transaction, *id)) return;
    transaction.Execute(std::string("DELETE FROM ") + definicao_.tabela + " WHERE " + definicao_.chave + " = ?", {*id});
    transaction.Commit();
    // The grid changes after the commit, so a failed delete keeps its row on screen.
    linhas_ = Rebuilt(linhas_, linhaAtual, {});
    // The index now points at the following row. Deleting the last of three rows leaves index 2
    // with two rows, so it moves to 1; with none left it is emptied.
    if (*linhaAtual >= linhas_.RowCount())
      linhaAtual = linhas_.Empty() ? std::nullopt : std::optional(linhas_.RowCount() - 1);
    prompter_.ShowInfo("Cadastro Realizado Excluido com Sucesso");
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Excluir Registro", e.what());
  }
}

bool SimpleRegister::liberarExcluir(db::Transaction& transaction, int id) {
  const long long produtos =
      transaction
          .Execute(std::string("SELECT COUNT(*) AS produtos FROM produto WHERE ") + definicao_.colunaProduto + " = ?",
                   {id})(0, "PRODUTOS")
          .AsInteger();
  if (produtos == 0) return true;
  transaction.Rollback();  // nothing stays open while the operator reads why
  prompter_.ShowWarning(definicao_.emUsoInicio + std::to_string(produtos) + definicao_.emUsoFim);
  return false;
}

std::optional<int> SimpleRegister::IdAtual() const {
  // linhaAtual is a public field that the form can set, so it is checked against the row count
  // before use.
  if (!linhaAtual || *linhaAtual >= linhas_.RowCount()) return std::nullopt;
  return static_cast<int>(linhas_(*linhaAtual, definicao_.chave).AsInteger());
}

bool SimpleRegister::TakeFocusRequest() { return std::exchange(focar_, false); }

}  // namespace app
