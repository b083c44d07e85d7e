/*
 * Drives the product register's two tabs, the list of the last search and the page of one product,
 * with aba_ deciding which buttons act. Cadastrar and Editar fill the page through AbrirPagina;
 * Gravar checks it, turns it back into a record and inserts or updates according to novo_; Gravar
 * and Cancelar both end in VoltarParaLista, which searches again. The page holds numbers as text,
 * so MostrarPagina and LerPagina must stay a matching pair. Bad input is shown to the operator as
 * a warning, while other failures go to the error log.
 */
#include "app/core/registers/product_register.h"

#include <cmath>
#include <exception>
#include <utility>

#include "app/core/registers/product_list_report.h"
#include "app/core/registers/register_input.h"
#include "app/core/registers/simple_register.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

bool Listed(const db::ResultSet& rows, const char* column, int id) {
  for (std::size_t i = 0; i < rows.RowCount(); ++i)
    if (rows(i, column).AsInteger() == id) return true;
  return false;
}

std::string Percentual(double value) { return util::FormatNumberBR(value, 2); }

// Throws CadastroInvalido when the text is no number, as LerNumero does; `campo` is the caption
// passed along for that message.
util::Currency Dinheiro(std::string_view campo, std::string_view texto) {
  return util::Currency::FromDouble(LerNumero(campo, texto));
}

}  // namespace

ProductRegister::ProductRegister(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                                 const ProductRegisterDialogs& dialogos)
    : connection_(connection), prompter_(prompter), errorLog_(errorLog), dialogos_(dialogos), dm_(connection) {}

void ProductRegister::Reportar(const char* texto, const std::exception& e) {
  errorLog_.registrar_erro("PDV", texto, e.what());
}

void ProductRegister::FormShow() { btnPesquisarClick(); }

void ProductRegister::btnPesquisarClick() { Pesquisar(cbxIndice, edtCampo, std::nullopt); }

// Loads the list and chooses its current row: that of `proId` when the search returns it, else the
// first, or none when the list is empty.
void ProductRegister::Pesquisar(int indice, const std::string& texto, std::optional<int> proId) {
  try {
    dm_.Pesquisar(indice, texto);
  } catch (const CadastroInvalido& e) {
    // The list and linhaAtual stay as they were, since neither has been assigned yet.
    prompter_.ShowWarning(e.what());
    return;
  } catch (const std::exception& e) {
    Reportar("Falha ao Pesquisar Produto", e);
    return;
  }
  linhaAtual = dm_.tblProduto.Empty() ? std::nullopt : std::optional<std::size_t>(0);
  // With rows of keys 7, 9 and 12 and a `proId` of 9, linhaAtual ends at 1. A saved product that
  // no longer matches the search leaves the first row chosen.
  for (std::size_t i = 0; proId && i < dm_.tblProduto.RowCount(); ++i)
    if (dm_.tblProduto(i, "PRO_ID").AsInteger() == *proId) linhaAtual = i;
}

void ProductRegister::btnCadastrarClick() {
  if (aba_ != ProductTab::Lista) return;
  if (!prompter_.Ask("Deseja Cadastrar um Produto Novo?")) return;
  try {
    ProductRecord novo;
    // The key is taken before anything is saved, because the page shows it and the internal code
    // starts out equal to it.
    novo.proId = dm_.NovoCodigo();
    novo.codInterno = std::to_string(novo.proId);
    novo.dtaCadastro = util::Today();
    AbrirPagina(novo, true);
  } catch (const std::exception& e) {
    Reportar("Falha ao Iniciar Registro", e);
  }
}

void ProductRegister::btnEditarClick() {
  if (aba_ != ProductTab::Lista) return;
  const std::optional<int> proId = ProIdAtual();
  if (!proId || *proId < 1) return;
  try {
    // Read afresh by key: the list holds only four columns, and the row may have changed or gone
    // since the search.
    const std::optional<ProductRecord> produto = dm_.Ler(*proId);
    if (!produto) {
      prompter_.ShowWarning("Produto não encontrado: foi excluído por outro usuário?");
      return;
    }
    AbrirPagina(*produto, false);
  } catch (const std::exception& e) {
    Reportar("Falha ao Editar Registro", e);
  }
}

// The product's page with the lists it chooses from, in place of the list.
void ProductRegister::AbrirPagina(const ProductRecord& produto, bool novo) {
  // Comes first because it can throw: the callers then log the failure with aba_ still on the list
  // and novo_ unchanged.
  dm_.AbrirListas();
  MostrarPagina(produto);
  novo_ = novo;
  aba_ = ProductTab::Cadastro;
  focar_ = true;
}

bool ProductRegister::validar_produto() {
  // Each item goes before the ones found so far, so the list reads in the opposite order.
  std::string faltam;
  if (util::Trim(pagina.descricao).empty()) faltam = "[DESCRIÇÃO DO PRODUTO]";
  // An id above 0 is not enough: the package may have been deleted in the register opened from
  // this page, so it must still be in the list last read. The NCM code is held to the same rule.
  if (pagina.embId <= 0 || !Listed(dm_.tblEmbalagem, "EMB_ID", pagina.embId)) faltam = "[EMBALAGEM]\n" + faltam;
  if (pagina.ncmId <= 0 || !Listed(dm_.tblNCM, "NCM_ID", pagina.ncmId)) faltam = "[NCM]\n" + faltam;
  double venda = 0;
  // A sale value that cannot be read counts as 0, so it is reported among the missing fields
  // instead of raising a warning of its own.
  try {
    venda = LerNumero("Venda", pagina.vlrVenda);
  } catch (const CadastroInvalido&) {
    venda = 0;
  }
  if (!(venda > 0)) faltam = "[VALOR DE VENDA]\n" + faltam;
  if (faltam.empty()) return true;
  prompter_.ShowError("FALTAM DADOS A SEREM PREENCHIDOS\n\n\n" + faltam);
  return false;
}

void ProductRegister::btnGravarClick() {
  if (aba_ != ProductTab::Cadastro) return;
  // Missing fields are reported together first; LerPagina then stops at the first text that is too
  // long or number that is malformed. In both cases the page stays open with what was typed.
  if (!validar_produto()) return;
  ProductRecord produto;
  try {
    produto = LerPagina();
  } catch (const CadastroInvalido& e) {
    prompter_.ShowWarning(e.what());
    return;
  }
  try {
    if (novo_) {
      dm_.Inserir(produto);
    } else {
      dm_.Alterar(produto);
    }
  } catch (const std::exception& e) {
    // Neither the tab nor novo_ changes on a failure, so pressing the button again retries the
    // same insert or update with the same key.
    Reportar("Falha ao Gravar Produto", e);
    return;
  }
  prompter_.ShowInfo("Cadastro Atualizado com Sucesso!");
  VoltarParaLista(produto.proId);
}

void ProductRegister::btnCancelarClick() {
  if (aba_ != ProductTab::Cadastro) return;
  prompter_.ShowInfo("Alterações Canceladas com Sucesso!");
  // The key of a cancelled new product was never inserted, so the search does not find it and the
  // first row becomes current.
  VoltarParaLista(pagina.proId);
}

// A new product's list is every product, as it was opened for the insert; an edited one's
// is the search it was chosen from.
void ProductRegister::VoltarParaLista(std::optional<int> proId) {
  aba_ = ProductTab::Lista;
  // novo_ has to be read before it is reset below. A blank text makes the search return every
  // product, whatever the criterion.
  if (novo_) edtCampo.clear();
  novo_ = false;
  Pesquisar(cbxIndice, edtCampo, proId);
}

void ProductRegister::btnExcluirClick() {
  if (aba_ != ProductTab::Lista) return;
  const std::optional<int> proId = ProIdAtual();
  if (!proId || *proId <= 0) return;
  if (!prompter_.Ask("Deseja Realmente Apagar o Cadastro?")) return;
  try {
    dm_.Excluir(*proId);
  } catch (const CadastroInvalido& e) {
    // This is the refusal for a product that sale items name; the list and its current row stay as
    // they are.
    prompter_.ShowWarning(e.what());
    return;
  } catch (const std::exception& e) {
    Reportar("Falha Ao Excluir Registro", e);
    return;
  }
  prompter_.ShowInfo("Cadastro Excluído com Sucesso!");
  edtCampo.clear();
  Pesquisar(cbxIndice, edtCampo, std::nullopt);
}

void ProductRegister::btnRelatoriosClick() {
  // Prints the rows already loaded, with no new query, so the report matches the list on screen.
  dialogos_.relatorio.Executar(ProductListReport::FromRows(dm_.tblProduto));
}

void ProductRegister::btnNCMClick() {
  if (aba_ != ProductTab::Cadastro) return;
  AbrirCadastro(kCadastroNCM, dialogos_.ncm, pagina.ncmId);
}

void ProductRegister::btnEmbalagemClick() {
  if (aba_ != ProductTab::Cadastro) return;
  AbrirCadastro(kCadastroEmbalagem, dialogos_.embalagem, pagina.embId);
}

// The register opens on the product's own row when it has one, else on every row; the
// page's lists are read again after it closes.
void ProductRegister::AbrirCadastro(const DefinicaoRegistro& definicao, RegisterDialog& dialogo, int id) {
  // Lives only for this call, so the dialog must be done with it when Executar returns.
  SimpleRegister cadastro(definicao, connection_, prompter_, errorLog_);
  try {
    if (id > 0) {
      cadastro.AbrirNoRegistro(id);
    } else {
      cadastro.AbrirTodos();
    }
  } catch (const std::exception& e) {
    Reportar("Falha ao Abrir Cadastro", e);
    return;
  }
  dialogo.Executar(cadastro);
  // A failure here is only logged and the page stays open. The product's chosen id is not touched
  // either, so one deleted in the dialog is caught later by validar_produto.
  try {
    dm_.AbrirListas();
  } catch (const std::exception& e) {
    Reportar("Falha ao Abrir Cadastro", e);
  }
}

void ProductRegister::MostrarPagina(const ProductRecord& p) {
  pagina = {};
  pagina.proId = p.proId;
  pagina.codInterno = p.codInterno;
  // Rounding to a whole number keeps decimals out of the text: 12345678.0 shows as "12345678". A
  // code of 0 shows as blank, which LerCodigoBarras reads back as 0.
  pagina.codBarras = p.codBarras > 0 ? std::to_string(std::llround(p.codBarras)) : "";
  pagina.descricao = p.descricao;
  pagina.ncmId = p.ncmId;
  pagina.embId = p.embId;
  pagina.dtaCadastro = p.dtaCadastro;
  pagina.vlrCompra = util::FormatMoneyBR(p.vlrCompra, 2);
  pagina.vlrVenda = util::FormatMoneyBR(p.vlrVenda, 2);
  pagina.vlrCusto = util::FormatMoneyBR(p.vlrCusto, 2);
  pagina.inativoVenda = p.inativoVenda;
  pagina.cstCsosn = p.cstCsosn;
  pagina.perIcms = Percentual(p.perIcms);
  pagina.perIpi = Percentual(p.perIpi);
  pagina.perPis = Percentual(p.perPis);
  pagina.perCofins = Percentual(p.perCofins);
  pagina.cstPis = p.cstPis;
  pagina.cstCofins = p.cstCofins;
  pagina.perIbpt = Percentual(p.perIbpt);
  pagina.cest = p.cest;
  pagina.tipoNormal = p.tipoNormal;
  pagina.tipoSubstituido = p.tipoSubstituido;
}

// Builds the record to save from the page, the reverse of MostrarPagina. The first field that
// fails throws CadastroInvalido, so no half-read record reaches the database.
ProductRecord ProductRegister::LerPagina() const {
  ConferirTamanho("Descrição", pagina.descricao, kTamanhoDescricao);
  ConferirTamanho("CST", pagina.cstCsosn, kTamanhoCstCsosn);
  ConferirTamanho("CST PIS", pagina.cstPis, kTamanhoCstPis);
  ConferirTamanho("CST Cofins", pagina.cstCofins, kTamanhoCstCofins);
  ConferirTamanho("CEST", pagina.cest, kTamanhoCest);
  ProductRecord p;
  p.proId = pagina.proId;
  p.ncmId = pagina.ncmId;
  p.embId = pagina.embId;
  p.codInterno = pagina.codInterno;
  p.descricao = pagina.descricao;
  p.vlrVenda = Dinheiro("Venda", pagina.vlrVenda);
  p.vlrCusto = Dinheiro("Custo", pagina.vlrCusto);
  p.vlrCompra = Dinheiro("Compra", pagina.vlrCompra);
  p.codBarras = LerCodigoBarras(pagina.codBarras);
  p.dtaCadastro = pagina.dtaCadastro;
  p.perIpi = LerNumero("% IPI", pagina.perIpi);
  p.perIbpt = LerNumero("% IBPT", pagina.perIbpt);
  p.perPis = LerNumero("% PIS", pagina.perPis);
  p.perCofins = LerNumero("% Cofins", pagina.perCofins);
  p.perIcms = LerNumero("% ICMS", pagina.perIcms);
  p.cstPis = pagina.cstPis;
  p.cstCofins = pagina.cstCofins;
  p.cstCsosn = pagina.cstCsosn;
  p.cest = pagina.cest;
  p.tipoNormal = pagina.tipoNormal;
  p.tipoSubstituido = pagina.tipoSubstituido;
  p.inativoVenda = pagina.inativoVenda;
  return p;
}

std::optional<int> ProductRegister::ProIdAtual() const {
  // linhaAtual is a position in the list, not a key; one past the end counts as no row chosen.
  if (!linhaAtual || *linhaAtual >= dm_.tblProduto.RowCount()) return std::nullopt;
  return static_cast<int>(dm_.tblProduto(*linhaAtual, "PRO_ID").AsInteger());
}

// Answers true once for each time a page was opened, as reading the request also clears it.
bool ProductRegister::TakeFocusRequest() { return std::exchange(focar_, false); }

}  // namespace app
