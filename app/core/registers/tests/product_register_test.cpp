// The product register and the NCM and package registers on the demo shop: searches by each
// criterion, products, NCM codes and packages written with quotes and apostrophes and found
// again, the checks before a save, the generator's keys, and deletions refused while the row
// is in use.
#include "app/core/registers/product_register.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/registers/product_list_report.h"
#include "app/core/registers/simple_register.h"
#include "demo_shop_test.h"
#include "scripted_register_dialogs.h"
#include "util/datetime.h"

namespace {

using app::ProductRegister;
using app::ProductTab;
using app::SimpleRegister;

// Tests drive the register the way its form does: they fill the public fields, call the button
// handlers and then look in three places. Those are the rows held in memory, the messages the
// prompter recorded and the table itself, read by SQL on the same connection. The clock is fixed,
// and scripted dialogs take the place of the NCM, package and report windows. A test that expects
// a question queues its answer before the click that asks it.
class ProductRegisterTest : public DemoShopTest {
 protected:
  // The body runs after the members are built, so kNow is ready for use here. It also means that
  // cadastro was constructed before the clock was fixed; just the calls made by the test see kNow.
  ProductRegisterTest() { util::SetClock(std::make_shared<util::FixedClock>(kNow)); }
  // The clock is set through a free function, so it would outlive the fixture if it were not taken
  // out here.
  ~ProductRegisterTest() override { util::SetClock(nullptr); }

  // The keys come in the order of the rows in memory, so comparing with this checks the sorting as
  // well as the content. The table is not read again: a list the register failed to refresh shows
  // up as a difference from Count.
  std::vector<long long> Listed() const {
    std::vector<long long> ids;
    const db::ResultSet& rows = cadastro.Dados().tblProduto;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) ids.push_back(rows(i, "PRO_ID").AsInteger());
    return ids;
  }
  // The statement must return at least one row, because the first cell is read without a check.
  // COUNT(*) meets that even when nothing matches, with a row holding 0.
  long long Count(const std::string& sql) { return connection.Execute(sql).At(0, 0).AsInteger(); }
  // Criterion and text are both set again, so nothing typed for an earlier search is left over.
  // Going through the button keeps the register's own checks and warnings in play.
  void Search(int indice, const std::string& texto) {
    cadastro.cbxIndice = indice;
    cadastro.edtCampo = texto;
    cadastro.btnPesquisarClick();
  }
  // F2 answered Yes, with the page filled so that it passes validar_produto.
  int NewProduct(const std::string& descricao, const std::string& venda = "1,00") {
    // The question is asked inside the click, so the answer has to be queued before it.
    prompter.answers.push_back(true);
    cadastro.btnCadastrarClick();
    cadastro.pagina.descricao = descricao;
    cadastro.pagina.ncmId = 1;
    cadastro.pagina.embId = 1;
    cadastro.pagina.vlrVenda = venda;
    // The key is on the page before anything is saved, which lets a test check it for a product
    // that is later cancelled or refused.
    return cadastro.pagina.proId;
  }
  // The search by key leaves one row, which becomes the current one that the edit and delete
  // buttons work on. ASSERT_EQ returns from this helper alone: after a mismatch the calling test
  // is marked as failed but goes on.
  void SelectProduct(long long proId) {
    Search(app::kPesquisaCodigo, std::to_string(proId));
    ASSERT_EQ(Listed(), std::vector<long long>{proId});
  }

  // The time of day is there on purpose: the registration date is expected as 14 March 2026
  // without the 10:30, so a register that kept the time would fail.
  const util::DateTime kNow = util::DateTime::Encode(2026, 3, 14, 10, 30, 0);
  ScriptedRegisterDialog ncm;
  ScriptedRegisterDialog embalagem;
  KeptReportDialog relatorio;
  // Declared last because it is built from the three dialogs above and the base's connection,
  // prompter and log. Members are destroyed in reverse order, so the register goes before what it
  // was given.
  ProductRegister cadastro{connection, prompter, errorLog, {ncm, embalagem, relatorio}};
};

TEST_F(ProductRegisterTest, SearchesByEachCriterion) {
  // Keys of zero or below are left out of the expected number, so the list of every product must
  // not contain such rows.
  const long long todos = Count("SELECT COUNT(*) FROM produto WHERE pro_id > 0");
  struct Case {
    const char* name;
    int indice;
    const char* texto;
    std::vector<long long> ids;  // empty with `todos`: every product
    bool todos;
  };
  // The expected keys are in display order. Product 1 (BOA VISTA) comes before product 2 (SOLAR),
  // which gives 1, 3, 5, 2, 4, 6 for the prefix; a list sorted by key would fail there.
  const Case cases[] = {
      {"the exact description", app::kPesquisaDescricao, "ARROZ BRANCO TIPO 1 SOLAR 1KG", {2}, false},
      {"a word without wildcard finds only that description", app::kPesquisaDescricao, "ARROZ", {}, false},
      {"a prefix with %, ordered by description", app::kPesquisaDescricao, "ARROZ BRANCO%", {1, 3, 5, 2, 4, 6}, false},
      {"the _ wildcard", app::kPesquisaDescricao, "ARROZ BRANCO TIPO 1 SOLAR _KG", {2, 4, 6}, false},
      {"an apostrophe is only a character", app::kPesquisaDescricao, "D'AGUA%", {}, false},
      {"the internal code", app::kPesquisaCodigo, "7", {7}, false},
      {"the bar code", app::kPesquisaBarras, "7891007000024", {2}, false},
      {"a blank text lists every product", app::kPesquisaDescricao, "  ", {}, true},
      {"an unknown criterion narrows nothing", 7, "ARROZ", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Search(c.indice, c.texto);
    // An empty list of keys already means that nothing was found, as with ARROZ typed without a
    // wildcard, so the full list needs its own flag.
    if (c.todos) {
      EXPECT_EQ(static_cast<long long>(Listed().size()), todos);
    } else {
      EXPECT_EQ(Listed(), c.ids);
    }
    // A current row exists exactly when the search found something; the buttons that act on it
    // depend on this.
    EXPECT_EQ(cadastro.linhaAtual.has_value(), !Listed().empty());
  }
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());

  // A list of one row is set up first, so that the refused search can be told apart from one that
  // emptied the list or loaded every product. The bar code below has the letter O in place of a
  // zero.
  Search(app::kPesquisaCodigo, "7");
  Search(app::kPesquisaBarras, "78910O7");
  EXPECT_EQ(prompter.warnings,
            std::vector<std::string>{"Código de barras inválido: digite até 14 números, sem letras ou sinais."});
  EXPECT_EQ(Listed(), std::vector<long long>{7});  // the list stays as it was
}

TEST_F(ProductRegisterTest, WritesProductsWithQuotesAndFindsThemAgain) {
  cadastro.FormShow();
  const int first = NewProduct("ABC D'AGUA \"GELADA\" 1L");
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Deseja Cadastrar um Produto Novo?"});
  EXPECT_EQ(first, 513);  // the generator's next value
  EXPECT_EQ(cadastro.pagina.codInterno, "513");
  EXPECT_EQ(cadastro.pagina.dtaCadastro, util::DateTime::Encode(2026, 3, 14));
  EXPECT_EQ(cadastro.Aba(), ProductTab::Cadastro);
  EXPECT_TRUE(cadastro.TakeFocusRequest());
  app::ProductPage& p = cadastro.pagina;
  // Fourteen digits is the longest code accepted. The column is read back as a number, so the
  // leading zero goes: the row holds 7891234567895, and the edit page further down shows those
  // thirteen digits.
  p.codBarras = "07891234567895";
  // Amounts are typed with a dot for thousands and a comma for decimals: "1.000,5" must be stored
  // as 1000.5 and "1.234,56" as 1234.56.
  p.vlrCompra = "1.000,5";
  p.vlrVenda = "1.234,56";
  p.vlrCusto = "2,25";
  p.cstCsosn = "102";
  p.perIcms = "18";
  p.perIpi = "1,5";
  p.perPis = "0,65";
  p.perCofins = "3";
  p.cstPis = "49";
  p.cstCofins = "49";
  p.perIbpt = "13,45";
  // Unlike the bar code, this code is kept as text, so its leading zero has to survive the save.
  p.cest = "0300100";
  p.tipoNormal = true;
  p.inativoVenda = true;
  cadastro.btnGravarClick();
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Atualizado com Sucesso!"});
  EXPECT_EQ(cadastro.Aba(), ProductTab::Lista);
  ASSERT_TRUE(cadastro.linhaAtual);
  EXPECT_EQ(Listed()[*cadastro.linhaAtual], first);  // back on the list of every product, on the new one

  const db::ResultSet row = connection.Execute(
      "SELECT pro_cod_interno, pro_descricao, ncm_id, emb_id, pro_cod_barras, pro_vlr_compra, pro_vlr_venda, "
      "pro_vlr_custo, pro_cst_csosn, pro_per_icms, pro_per_ipi, pro_per_pis, pro_per_cofins, pro_cst_pis, "
      "pro_cst_cofins, pro_per_ibpt, pro_cest, pro_tipo_normal, pro_tipo_substituido, pro_inativo_venda, "
      "pro_dta_cadastro, pro_qtd_estoque FROM produto WHERE pro_id = 513");
  ASSERT_EQ(row.RowCount(), 1u);
  EXPECT_EQ(row(0, "PRO_COD_INTERNO").AsString(), "513");
  EXPECT_EQ(row(0, "PRO_DESCRICAO").AsString(), "ABC D'AGUA \"GELADA\" 1L");
  EXPECT_EQ(row(0, "PRO_COD_BARRAS").AsDouble(), 7891234567895.0);
  EXPECT_EQ(row(0, "PRO_VLR_COMPRA").AsCurrency(), util::Currency::Parse("1000.5"));
  EXPECT_EQ(row(0, "PRO_VLR_VENDA").AsCurrency(), util::Currency::Parse("1234.56"));
  EXPECT_EQ(row(0, "PRO_VLR_CUSTO").AsCurrency(), util::Currency::Parse("2.25"));
  EXPECT_EQ(row(0, "PRO_PER_IPI").AsDouble(), 1.5);
  EXPECT_EQ(row(0, "PRO_PER_IBPT").AsDouble(), 13.45);
  EXPECT_EQ(row(0, "PRO_CEST").AsString(), "0300100");
  EXPECT_EQ(row(0, "PRO_TIPO_NORMAL").AsString(), "T");
  EXPECT_EQ(row(0, "PRO_TIPO_SUBSTITUIDO").AsString(), "F");
  EXPECT_EQ(row(0, "PRO_INATIVO_VENDA").AsString(), "T");
  EXPECT_EQ(row(0, "PRO_DTA_CADASTRO").AsDateTime(), util::DateTime::Encode(2026, 3, 14));

  NewProduct("ABCDE 'X'");
  cadastro.btnGravarClick();
  // Holds ABC, but not at the start, so the search for ABC% must leave it out while it finds 513
  // and 514.
  NewProduct("XABC");
  cadastro.btnGravarClick();
  Search(app::kPesquisaDescricao, "ABC%");
  EXPECT_EQ(Listed(), (std::vector<long long>{513, 514}));
  Search(app::kPesquisaDescricao, "ABC D'AGUA \"GELADA\" 1L");
  EXPECT_EQ(Listed(), std::vector<long long>{513});
  Search(app::kPesquisaBarras, "7891234567895");
  EXPECT_EQ(Listed(), std::vector<long long>{513});

  // Editing writes the register's columns and leaves the stock the sales keep.
  connection.Execute("UPDATE produto SET pro_qtd_estoque = 7 WHERE pro_id = 513");
  Search(app::kPesquisaDescricao, "ABC%");
  // The search put 513 in the first row, and that is the row opened. The checks below show stored
  // values turned back into typed form: 1234.56 becomes "1.234,56".
  cadastro.btnEditarClick();
  EXPECT_EQ(cadastro.pagina.vlrVenda, "1.234,56");
  EXPECT_EQ(cadastro.pagina.perIbpt, "13,45");
  EXPECT_EQ(cadastro.pagina.codBarras, "7891234567895");
  // The new text still begins with ABC, so the row stays in the search that is run again after the
  // save.
  cadastro.pagina.descricao = "ABC D'AGUA SEM GELO";
  cadastro.btnGravarClick();
  EXPECT_EQ(Listed(), (std::vector<long long>{513, 514}));  // the search it was chosen from
  const db::ResultSet edited =
      connection.Execute("SELECT pro_descricao, pro_qtd_estoque FROM produto WHERE pro_id = 513");
  EXPECT_EQ(edited(0, "PRO_DESCRICAO").AsString(), "ABC D'AGUA SEM GELO");
  // The stock was changed behind the register's back just before the edit; a save that wrote the
  // column from the page would have lost the 7.
  EXPECT_EQ(edited(0, "PRO_QTD_ESTOQUE").AsDouble(), 7.0);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(ProductRegisterTest, ASaveIsRefusedUntilThePageIsComplete) {
  prompter.answers.push_back(true);
  cadastro.btnCadastrarClick();
  cadastro.btnGravarClick();
  // The missing fields are gathered into one message, in this order, instead of stopping at the
  // first.
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"FALTAM DADOS A SEREM PREENCHIDOS\n\n\n[VALOR DE VENDA]\n[NCM]\n"
                                                      "[EMBALAGEM]\n[DESCRIÇÃO DO PRODUTO]"});
  EXPECT_EQ(cadastro.Aba(), ProductTab::Cadastro);

  struct Case {
    const char* name;
    const char* venda;
    int ncmId;
    int embId;
    const char* faltam;  // nullptr: saved
    const char* aviso;   // the warning of a refused field
  };
  // The cases share one open page. A refused save leaves it open for the next case, so the one
  // that saves has to come last: it closes the page and inserts row 513, which the earlier cases
  // expect to be absent.
  const Case cases[] = {
      {"a sale value of zero", "0,00", 1, 1, "[VALOR DE VENDA]\n", nullptr},
      {"a negative sale value", "-1,00", 1, 1, "[VALOR DE VENDA]\n", nullptr},
      {"a sale value that is no number", "1,2,3x", 1, 1, "[VALOR DE VENDA]\n", nullptr},
      {"an NCM that is not registered", "1,00", 999, 1, "[NCM]\n", nullptr},
      {"a package that is not registered", "1,00", 1, 999, "[EMBALAGEM]\n", nullptr},
      {"a bar code with a letter", "1,00", 1, 1, nullptr,
       "Código de barras inválido: digite até 14 números, sem letras ou sinais."},
      {"one cent", "0,01", 1, 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.errors.clear();
    prompter.warnings.clear();
    cadastro.pagina.descricao = "PRODUTO NOVO";
    cadastro.pagina.vlrVenda = c.venda;
    cadastro.pagina.ncmId = c.ncmId;
    cadastro.pagina.embId = c.embId;
    // Cleared again for the cases without a warning; otherwise 789A would stay on the page and the
    // case of one cent would be refused too.
    cadastro.pagina.codBarras = c.aviso ? "789A" : "";
    cadastro.btnGravarClick();
    // A case with neither a missing field nor a warning is a save: "0,01" has both null, so one
    // row and the list tab are expected.
    const bool saved = !c.faltam && !c.aviso;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 513"), saved ? 1 : 0);
    EXPECT_EQ(cadastro.Aba(), saved ? ProductTab::Lista : ProductTab::Cadastro);
    if (c.faltam) {
      EXPECT_EQ(prompter.errors,
                std::vector<std::string>{std::string("FALTAM DADOS A SEREM PREENCHIDOS\n\n\n") + c.faltam});
    }
    if (c.aviso) {
      EXPECT_EQ(prompter.warnings, std::vector<std::string>{c.aviso});
    }
  }
  // The stored 0.01 confirms that the row came from the last case and that the smallest amount
  // above zero is accepted.
  EXPECT_EQ(connection.Execute("SELECT pro_vlr_venda FROM produto WHERE pro_id = 513").At(0, 0).AsCurrency(),
            util::Currency::Parse("0.01"));
}

TEST_F(ProductRegisterTest, AValueThatIsNoNumberIsRefusedWithThePageKept) {
  NewProduct("PRODUTO NOVO");
  cadastro.pagina.vlrCompra = "-";  // the field's validator lets a lone sign through
  cadastro.btnGravarClick();
  // The sale value is valid, so the page passes the check for missing fields and is stopped when
  // the purchase value is converted. That refusal is a warning naming the field, not an error.
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Valor inválido no campo Compra: -"});
  EXPECT_EQ(cadastro.Aba(), ProductTab::Cadastro);
  EXPECT_EQ(cadastro.pagina.vlrCompra, "-");
  EXPECT_EQ(cadastro.pagina.descricao, "PRODUTO NOVO");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 513"), 0);
}

TEST_F(ProductRegisterTest, EveryNewProductTakesAKeyEvenWhenCancelled) {
  // Refusing the question must not use up a key: the product started next still gets 513.
  prompter.answers = {false};
  cadastro.btnCadastrarClick();
  EXPECT_EQ(cadastro.Aba(), ProductTab::Lista);

  EXPECT_EQ(NewProduct("PRIMEIRO"), 513);
  cadastro.btnCadastrarClick();  // F2 again on the product's page does nothing
  // One question for the refusal and one for PRIMEIRO; the second click on the open page asked
  // nothing and left its key alone.
  EXPECT_EQ(prompter.questions.size(), 2u);
  EXPECT_EQ(cadastro.pagina.proId, 513);
  cadastro.btnCancelarClick();
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Alterações Canceladas com Sucesso!"});
  EXPECT_EQ(cadastro.Aba(), ProductTab::Lista);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 513"), 0);

  // The cancelled 513 is not handed out again, because a Firebird generator does not go back; gaps
  // between product keys are therefore normal.
  EXPECT_EQ(NewProduct("SEGUNDO"), 514);
  cadastro.btnGravarClick();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 514 AND pro_cod_interno = '514'"), 1);
}

TEST_F(ProductRegisterTest, AFailedSaveIsReportedAndKeepsThePage) {
  // A generator behind the table hands out a key that is taken.
  connection.Execute("SET GENERATOR gen_produto_id TO 0");
  // With the generator at 0 the next key is 1, which a product of the demo shop already has, so
  // the insert fails in the database after the page's own checks have passed.
  NewProduct("REPETIDO");
  cadastro.btnGravarClick();
  ASSERT_EQ(prompter.errors.size(), 1u);
  // Looking for the text at position 0 only makes this a test of how the message begins; what
  // follows the line break is left open.
  EXPECT_EQ(prompter.errors[0].rfind("Falha ao Gravar Produto\r\n", 0), 0u);
  EXPECT_EQ(cadastro.Aba(), ProductTab::Cadastro);
  // Product 1 keeps its description: a new product that meets a taken key must fail, not overwrite
  // the row.
  EXPECT_EQ(connection.Execute("SELECT pro_descricao FROM produto WHERE pro_id = 1").At(0, 0).AsString(),
            "ARROZ BRANCO TIPO 1 BOA VISTA 1KG");
}

// The key is taken before the page opens, so a failure there has to leave the list tab showing and
// the table unchanged. Dropping the generator does not disturb other tests, since the database
// belongs to this fixture object.
TEST_F(ProductRegisterTest, AFailedNewIsReportedAndOpensNoPage) {
  cadastro.FormShow();
  const long long produtos = Count("SELECT COUNT(*) FROM produto");
  connection.Execute("DROP GENERATOR gen_produto_id");  // the key cannot be taken
  prompter.answers.push_back(true);
  cadastro.btnCadastrarClick();
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0].rfind("Falha ao Iniciar Registro\r\n", 0), 0u);
  EXPECT_EQ(cadastro.Aba(), ProductTab::Lista);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto"), produtos);
}

TEST_F(ProductRegisterTest, AProductInSalesIsNotDeleted) {
  // Two sale items of the same product, in two different sales, give the 2 in the refusal.
  connection.Execute("INSERT INTO item_nfce (icu_id, cup_id, pro_id, icu_qtd_produto) VALUES (1, 1, 8, 1)");
  connection.Execute("INSERT INTO item_nfce (icu_id, cup_id, pro_id, icu_qtd_produto) VALUES (2, 2, 8, 1)");
  SelectProduct(8);
  // The question is put even for a product that cannot be deleted; here the refusal is what keeps
  // the row, not the answer.
  cadastro.btnExcluirClick();
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Deseja Realmente Apagar o Cadastro?"});
  EXPECT_EQ(prompter.warnings,
            std::vector<std::string>{"Este produto está em 2 item(ns) de venda e não pode ser excluído: as vendas "
                                     "precisam dele para reimpressão, cancelamento e estorno do estoque."});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 8"), 1);

  SelectProduct(9);
  prompter.answers = {false};
  cadastro.btnExcluirClick();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 9"), 1);
  // The queued No was used by the click before. Nothing is queued now and the row is still
  // deleted, so this relies on the prompter answering Yes when its queue is empty.
  cadastro.btnExcluirClick();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM produto WHERE pro_id = 9"), 0);
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Excluído com Sucesso!"});
  // The search for key 9 would now be empty; after a deletion the register shows every product
  // instead.
  EXPECT_EQ(static_cast<long long>(Listed().size()), Count("SELECT COUNT(*) FROM produto WHERE pro_id > 0"));
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(ProductRegisterTest, TheNcmAndPackageRegistersOpenOnTheProductsOwnRow) {
  SelectProduct(1);        // NCM 1, package 4
  cadastro.btnNCMClick();  // only from the product's page
  EXPECT_TRUE(ncm.abertoEm.empty());
  cadastro.btnEditarClick();
  // A code registered in the NCM register is on the product's list when it closes.
  ncm.script = [](SimpleRegister& registro) {
    registro.btnCadastrarClick();
    // The values go in the order of the register's fields, for NCM the code and then the
    // description.
    registro.valores = {"22029900", "OUTRAS BEBIDAS"};
    registro.btnGravarClick();
  };
  cadastro.btnNCMClick();
  cadastro.btnEmbalagemClick();
  // An entry is kept for each opening, holding the keys listed at that moment: one opening, on the
  // product's own row alone.
  EXPECT_EQ(ncm.abertoEm, std::vector<std::vector<long long>>{{1}});
  EXPECT_EQ(embalagem.abertoEm, std::vector<std::vector<long long>>{{4}});
  // The code was added through the dialog's register, so finding it here shows that the product's
  // own list was loaded again after the dialog closed.
  const db::ResultSet& lista = cadastro.Dados().tblNCM;
  bool listed = false;
  for (std::size_t i = 0; i < lista.RowCount(); ++i) listed = listed || lista(i, "NCM_CODIGO").AsString() == "22029900";
  EXPECT_TRUE(listed);

  // F2 does nothing while a product's page is open, so the edit has to be closed before NewProduct
  // can start another.
  cadastro.btnCancelarClick();
  NewProduct("SEM NCM");
  cadastro.pagina.ncmId = 0;
  // Left in place, the script would register the same code a second time.
  ncm.script = nullptr;
  cadastro.btnNCMClick();
  // A product without an NCM has no row to open on, so the dialog lists the whole table, including
  // the code added above.
  EXPECT_EQ(static_cast<long long>(ncm.abertoEm.back().size()), Count("SELECT COUNT(*) FROM ncm"));
}

TEST_F(ProductRegisterTest, TheReportListsTheProductsAsSearched) {
  // Narrows the list to three products, so a report that read the table again without the search
  // would have too many lines.
  Search(app::kPesquisaDescricao, "ARROZ BRANCO TIPO 1 SOLAR%");
  cadastro.btnRelatoriosClick();
  ASSERT_EQ(relatorio.relatorios.size(), 1u);
  const app::ProductListReport& report = relatorio.relatorios[0];
  ASSERT_EQ(report.linhas.size(), 3u);
  EXPECT_EQ(report.linhas[0].codigo, "2");
  EXPECT_EQ(report.linhas[0].descricao, "ARROZ BRANCO TIPO 1 SOLAR 1KG");
  EXPECT_EQ(report.linhas[0].venda, util::Currency::Parse("10.94"));
  EXPECT_EQ(report.Contagem(), "Total de produtos: 3");
}

// Needs no database: the exports work from the report's lines alone.
TEST(ProductListReportTest, ExportsKeepEveryCharacterOfTheDescriptions) {
  app::ProductListReport report;
  report.linhas = {{"1", "D'AGUA \"GELADA\"; <1L> & CIA", util::Currency::Parse("1234.5")}, {"2", "PAO", {}}};
  // Fields are separated by semicolons, as the comma is the decimal sign. The texts are quoted and
  // their inner quotes doubled, so the semicolon after GELADA stays inside its field. An amount
  // left at its default prints as 0,00.
  EXPECT_EQ(app::ProductListCsv(report),
            "ID;PRODUTO;VENDA\r\n\"1\";\"D'AGUA \"\"GELADA\"\"; <1L> & CIA\";1.234,50\r\n\"2\";\"PAO\";0,00\r\n");
  const std::string html = app::ProductListHtml(report);
  // The apostrophe, quotes, angle brackets and ampersand are each written as entities, so a
  // description cannot be taken for markup.
  EXPECT_NE(html.find("<tr><td>1</td><td>D&#39;AGUA &quot;GELADA&quot;; &lt;1L&gt; &amp; CIA</td><td "
                      "align=\"right\">1.234,50</td></tr>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<p>Total de produtos: 2</p>"), std::string::npos);
}

// The NCM and package registers share their rules; each row names the register it runs on.
class SimpleRegisterTest : public ProductRegisterTest {
 protected:
  // The key column's name comes from the register's definition, so the same helper serves NCM
  // codes and packages.
  std::vector<long long> Keys(const SimpleRegister& registro) const {
    std::vector<long long> keys;
    for (std::size_t i = 0; i < registro.Linhas().RowCount(); ++i)
      keys.push_back(registro.Linhas()(i, registro.Definicao().chave).AsInteger());
    return keys;
  }
  // Registers made here share the fixture's prompter, so messages pile up across the cases of a
  // loop; tests that check the exact messages clear them first.
  SimpleRegister Register(const app::DefinicaoRegistro& definicao) {
    return SimpleRegister(definicao, connection, prompter, errorLog);
  }
};

TEST_F(SimpleRegisterTest, SearchesByTheCriterionTyped) {
  struct Case {
    const char* name;
    const app::DefinicaoRegistro* definicao;
    const char* indice;
    const char* campo;
    std::vector<long long> keys;  // empty with `todos`
    bool todos;
  };
  // CODIGO means different things here: for NCM it is a text that takes wildcards, for packages
  // the numeric key. The defaults differ as well: an empty NCM field finds nothing, while the
  // package's % lists everything.
  const Case cases[] = {
      {"NCM code prefix", &app::kCadastroNCM, "CODIGO", "1006%", {1}, false},
      {"NCM description, criterion in lower case", &app::kCadastroNCM, "descricao", "FEIJAO COMUM PRETO", {2}, false},
      {"NCM code, empty field (its default)", &app::kCadastroNCM, "CODIGO", "", {}, false},
      {"NCM, an unknown criterion lists every row", &app::kCadastroNCM, "MARCA", "X", {}, true},
      {"package key", &app::kCadastroEmbalagem, "CODIGO", "3", {3}, false},
      {"package unit", &app::kCadastroEmbalagem, "UNIDADE", "KG", {2}, false},
      {"package description, its default %", &app::kCadastroEmbalagem, "DESCRICAO", "%", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimpleRegister registro = Register(*c.definicao);
    registro.cbxIndice = c.indice;
    registro.edtCampo = c.campo;
    registro.btnPesquisarClick();
    if (c.todos) {
      EXPECT_EQ(static_cast<long long>(Keys(registro).size()),
                Count(std::string("SELECT COUNT(*) FROM ") + c.definicao->tabela));
    } else {
      EXPECT_EQ(Keys(registro), c.keys);
    }
  }
  SimpleRegister embalagens = Register(app::kCadastroEmbalagem);
  EXPECT_EQ(embalagens.cbxIndice, "DESCRICAO");
  EXPECT_EQ(embalagens.edtCampo, "%");
  embalagens.cbxIndice = "CODIGO";
  // The key has to be digits throughout. This text is refused as a whole with a warning, not read
  // as the 3 it starts with.
  embalagens.edtCampo = "3 OR 1=1";
  embalagens.btnPesquisarClick();
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Para pesquisar por CODIGO digite apenas números."});
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SimpleRegisterTest, WritesRowsWithQuotesAndKeepsThemApart) {
  struct Case {
    const app::DefinicaoRegistro* definicao;
    std::array<std::string, 2> valores;
    std::array<std::string, 2> editados;
    const char* ativo;  // the new row's active flag
  };
  const Case cases[] = {
      {&app::kCadastroNCM, {"22029900", "ÁGUA D'COCO \"NATURAL\""}, {"22029900", "ÁGUA DE COCO"}, "T"},
      {&app::kCadastroEmbalagem, {"GARRAFA D'ÁGUA \"PET\"", "GF"}, {"GARRAFA", "GF"}, "F"},
  };
  for (const Case& c : cases) {
    const app::DefinicaoRegistro& d = *c.definicao;
    SCOPED_TRACE(d.titulo);
    prompter.infos.clear();
    SimpleRegister registro = Register(d);
    // Starts from the full list, so that the count before and after a save can be compared.
    registro.AbrirTodos();
    const std::size_t antes = registro.Linhas().RowCount();
    registro.btnCadastrarClick();
    EXPECT_TRUE(registro.pnlGravarVisivel());
    EXPECT_TRUE(registro.TakeFocusRequest());
    registro.valores = c.valores;
    registro.btnGravarClick();
    EXPECT_FALSE(registro.pnlGravarVisivel());
    ASSERT_EQ(registro.Linhas().RowCount(), antes + 1);
    // After a save the current row is the new one, which is how its generated key is found for the
    // queries below.
    const long long id = registro.Linhas()(*registro.linhaAtual, d.chave).AsInteger();
    const std::string tabela = d.tabela;
    const std::string colunas = std::string(d.campos[0].coluna) + ", " + d.campos[1].coluna;
    const std::string onde = std::string(" FROM ") + d.tabela + " WHERE " + d.chave + " = " + std::to_string(id);
    db::ResultSet row = connection.Execute("SELECT " + colunas + onde);
    EXPECT_EQ(row(0, d.campos[0].coluna).AsString(), c.valores[0]);
    EXPECT_EQ(row(0, d.campos[1].coluna).AsString(), c.valores[1]);
    // The two tables mark an active row in opposite ways: ncm_ativo holds T, while the package's
    // inactive column holds F. A definition without an inactive column falls back to ncm_ativo.
    EXPECT_EQ(connection.Execute(std::string("SELECT ") + (d.colunaInativa ? d.colunaInativa : "ncm_ativo") + onde)
                  .At(0, 0)
                  .AsString(),
              c.ativo);

    // Cancelar hides the panel, so its fields no longer edit the current row.
    registro.btnEditarClick();
    EXPECT_EQ(registro.valores, c.valores);
    registro.valores = {"X", "Y"};
    registro.btnCancelarClick();
    EXPECT_FALSE(registro.pnlGravarVisivel());
    // Pressed with the panel hidden and X and Y still typed; it must write nothing, so the row
    // keeps its first values.
    registro.btnGravarClick();
    row = connection.Execute("SELECT " + colunas + onde);
    EXPECT_EQ(row(0, d.campos[0].coluna).AsString(), c.valores[0]);

    registro.btnEditarClick();
    registro.valores = c.editados;
    registro.btnGravarClick();
    row = connection.Execute("SELECT " + colunas + onde);
    EXPECT_EQ(row(0, d.campos[1].coluna).AsString(), c.editados[1]);
    EXPECT_EQ(registro.Linhas().RowCount(), antes + 1);
    // One message for the new row and one for the edit; the save pressed after cancelling added
    // none.
    EXPECT_EQ(prompter.infos, std::vector<std::string>(2, "Cadastro Realizado com Sucesso"));

    // A text longer than its column is refused with the panel kept open.
    registro.btnEditarClick();
    // One character more than the column takes, the smallest length that must be refused.
    registro.valores[0] = std::string(d.campos[0].tamanho + 1, 'A');
    registro.btnGravarClick();
    EXPECT_TRUE(registro.pnlGravarVisivel());
    EXPECT_EQ(prompter.warnings.back(), std::string("O campo ") + d.campos[0].legenda + " aceita no máximo " +
                                            std::to_string(d.campos[0].tamanho) + " caracteres.");
    registro.btnCancelarClick();
  }
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SimpleRegisterTest, RowsInUseByProductsAreNotDeleted) {
  struct Case {
    const app::DefinicaoRegistro* definicao;
    int usado;
    const char* recusa;
  };
  // Rows 1 and 4 are the NCM and package of product 1, so both are in use.
  const Case cases[] = {
      {&app::kCadastroNCM, 1, "Este NCM está no cadastro de %s produto(s) e não pode ser excluído."},
      {&app::kCadastroEmbalagem, 4, "Esta embalagem está no cadastro de %s produto(s) e não pode ser excluída."},
  };
  for (const Case& c : cases) {
    const app::DefinicaoRegistro& d = *c.definicao;
    SCOPED_TRACE(d.titulo);
    prompter.warnings.clear();
    prompter.infos.clear();
    // Counted from the table instead of written down, so the expected text follows the demo data.
    const std::string usos = std::to_string(
        Count(std::string("SELECT COUNT(*) FROM produto WHERE ") + d.colunaProduto + " = " + std::to_string(c.usado)));
    SimpleRegister registro = Register(d);
    registro.AbrirNoRegistro(c.usado);
    registro.btnExcluirClick();
    std::string recusa = c.recusa;
    // Puts the count in place of the two characters %s; each text above must contain them, or find
    // would give no valid position.
    recusa.replace(recusa.find("%s"), 2, usos);
    EXPECT_EQ(prompter.warnings, std::vector<std::string>{recusa});
    EXPECT_EQ(registro.Linhas().RowCount(), 1u);

    registro.btnCadastrarClick();
    registro.valores = {"SEM USO", "SU"};
    registro.btnGravarClick();
    const long long novo = registro.Linhas()(*registro.linhaAtual, d.chave).AsInteger();
    registro.btnExcluirClick();
    // The list was opened on the used row alone and the new row was added to it, so deleting the
    // new one leaves just the first.
    EXPECT_EQ(Keys(registro), std::vector<long long>{c.usado});
    EXPECT_EQ(
        Count(std::string("SELECT COUNT(*) FROM ") + d.tabela + " WHERE " + d.chave + " = " + std::to_string(novo)), 0);
    EXPECT_EQ(prompter.infos.back(), "Cadastro Realizado Excluido com Sucesso");
  }
  // Unlike the product register, these two delete without asking, so a click on an unused row
  // takes effect at once.
  EXPECT_TRUE(prompter.questions.empty());  // no confirmation
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
