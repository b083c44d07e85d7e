// The company configuration form's rules on the demo shop with a shop folder of its own:
// what it loads, what one save writes (the company row, the next NFC-e number, the settings
// file and the logged operator's login), and the refusals that write nothing.
#include "app/core/registers/company_configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_shop_test.h"
#include "scripted_register_dialogs.h"
#include "util/files.h"
#include "util/ini_file.h"

namespace {

using app::CompanyConfiguration;

// The starting settings file. The comment line and the keys the form does not edit (Salvar, UF,
// Ambiente) are there to show that a save leaves them alone.
const char* const kSettings =
    "; configuração da loja\n[Certificado]\nCaminho=antigo.pfx\nSenha=velha\n[Geral]\nToken=CSC-ANTIGO\n"
    "IdToken=000001\nSerieNota=1\nSalvar=1\n[WebService]\nUF=SP\nAmbiente=2\n";

// Gives each test a form over the demo database, a settings file and a recording prompter, plus
// readers that query the database directly, so that results are checked in the stores and not only
// in the form's fields.
class CompanyConfigurationTest : public DemoShopTest {
 protected:
  // Members are built before this body runs, so `form` exists before the file does. Tests that
  // need the settings load them afterwards, through carregar_configuracao or Opened().
  CompanyConfigurationTest() { util::WriteFileAtomic(Settings(), kSettings); }

  std::string Settings(const std::string& name = "NFCe.ini") const { return shop.File("NFCe/" + name); }
  // The column order matters to callers that compare whole rows or index them: position 4 is the
  // IBGE code.
  db::ResultSet Company() {
    return connection.Execute(
        "SELECT razao_social, cnpj, cidade, estado, codigo_ibge, logotipo, regime_tributario FROM "
        "configuracao_empresa");
  }
  // Ordered by key so that index 0 is operator 1 and index 1 is operator 2, the logged one.
  db::ResultSet Operators() {
    return connection.Execute("SELECT ven_id, ven_login, ven_senha FROM vendedor ORDER BY ven_id");
  }
  // Needs a row in configuracao_2; the test that empties the table counts its rows instead.
  long long NextNumber() { return connection.Execute("SELECT nfce_nota FROM configuracao_2").At(0, 0).AsInteger(); }
  // The form as the sale screen opens it: loaded, then editing.
  CompanyConfiguration& Opened() {
    // Reloading first drops what an earlier loop case typed, so each case starts from the stored
    // values. The reference returned is the shared `form`, not a new one.
    form.carregar_configuracao();
    form.btnEditarClick();
    return form;
  }
  // Copies the cells as text, which lets EXPECT_EQ compare whole results and keeps a snapshot to
  // compare with after later writes.
  static std::vector<std::vector<std::string>> Rows(const db::ResultSet& rows) {
    std::vector<std::vector<std::string>> texts;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
      texts.emplace_back();
      for (std::size_t c = 0; c < rows.ColumnCount(); ++c) texts.back().push_back(rows.At(i, c).AsString());
    }
    return texts;
  }

  RecordingLauncher launcher;
  // CAIXA2: not the first operator of the table.
  CurrentOperator operador{2, "CAIXA2"};
  // Declared after the members it is given, because members are built in declaration order. It
  // works on `operador` itself: a test below sees the new login there after a save.
  CompanyConfiguration form{connection, prompter, errorLog, shop.Path(), operador, launcher};
};

// Loading alone must leave the form read-only and raise no error; the expected values come from
// three places: the demo database, kSettings and the logged operator's row.
TEST_F(CompanyConfigurationTest, LoadsTheCompanyTheSettingsAndTheLoggedOperator) {
  form.carregar_configuracao();
  EXPECT_FALSE(form.Editando());
  EXPECT_EQ(form.empresa.razaoSocial, "MERCADINHO BOA VISTA LTDA");
  EXPECT_EQ(form.empresa.cnpj, "11222333000181");
  EXPECT_EQ(form.empresa.regimeTributario, 1);
  EXPECT_EQ(form.edtNumeroNFCe, "1");
  EXPECT_EQ(form.edtLogo, shop.File("logo.bmp"));  // LOGOTIPO is empty
  EXPECT_EQ(form.edtCertificado, "antigo.pfx");
  EXPECT_EQ(form.edtSenha_Cert, "velha");
  EXPECT_EQ(form.edtCSC, "CSC-ANTIGO");
  EXPECT_EQ(form.edtIDToken, "000001");
  EXPECT_EQ(form.edtSerieNFCe, "1");
  EXPECT_TRUE(form.pnlLoginVisivel);
  EXPECT_EQ(form.lblVen_ID, 2);
  EXPECT_EQ(form.edtLogin, "CAIXA2");
  EXPECT_EQ(form.edtSenha, "5678");
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(CompanyConfigurationTest, OneSaveWritesTheRowTheNumberTheSettingsAndTheLoggedOperator) {
  CompanyConfiguration& f = Opened();
  // Both kinds of quote are in the name to show that the text reaches the column unchanged and
  // does not disturb the SQL.
  f.empresa.razaoSocial = "MERCADINHO D'AGUA \"BOA VISTA\" LTDA";
  // Typed with punctuation; the row checked below holds the 14 digits alone.
  f.empresa.cnpj = "11.222.333/0001-81";
  // City and state change without edtCod_IBGEExit being called, so the code 3304557 expected below
  // has to come from the save itself.
  f.empresa.cidade = "RIO DE JANEIRO";
  f.empresa.estado = "RJ";
  f.empresa.regimeTributario = 3;
  f.edtNumeroNFCe = "25";
  f.edtLogo = "/lojas/boa vista/logo.bmp";
  f.edtCertificado = "certificados/loja.pfx";
  f.edtSenha_Cert = "s3nh@ do certificado";
  f.edtCSC = "CSC-NOVO";
  f.edtIDToken = "000002";
  f.edtSerieNFCe = "2";
  f.edtLogin = "ANA";
  f.edtSenha = "4321";
  f.btnGravarClick();
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Atualizado com Sucesso"});
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_FALSE(f.Editando());
  EXPECT_TRUE(f.TakeCloseRequest());

  EXPECT_EQ(Rows(Company()), (std::vector<std::vector<std::string>>{{"MERCADINHO D'AGUA \"BOA VISTA\" LTDA",
                                                                     "11222333000181", "RIO DE JANEIRO", "RJ",
                                                                     "3304557", "/lojas/boa vista/logo.bmp", "3"}}));
  EXPECT_EQ(NextNumber(), 25);
  // The logged operator (found by key), not the table's first one; the sale screen shows the new login.
  EXPECT_EQ(Rows(Operators())[0], (std::vector<std::string>{"1", "CAIXA1", "1234"}));
  EXPECT_EQ(Rows(Operators())[1], (std::vector<std::string>{"2", "ANA", "4321"}));
  EXPECT_EQ(operador.ven_id, 2);
  EXPECT_EQ(operador.login, "ANA");

  // Read again from disk, so the values checked are the ones written and not the form's own.
  const util::IniFile ini(Settings());
  EXPECT_EQ(ini.ReadString("Certificado", "Caminho"), "certificados/loja.pfx");
  EXPECT_EQ(ini.ReadString("Certificado", "Senha"), "s3nh@ do certificado");
  EXPECT_EQ(ini.ReadString("Geral", "Token"), "CSC-NOVO");
  EXPECT_EQ(ini.ReadString("Geral", "IdToken"), "000002");
  EXPECT_EQ(ini.ReadString("Geral", "SerieNota"), "2");
  // The other keys and the comment stay; the file holds the password: its owner's only.
  EXPECT_EQ(ini.ReadString("WebService", "Ambiente"), "2");
  EXPECT_EQ(ini.ReadString("Geral", "Salvar"), "1");
  // rfind with position 0 can match just at the start, so 0 means that the file still begins with
  // its comment line.
  EXPECT_EQ(util::ReadTextFile(Settings()).rfind("; configuração da loja\n", 0), 0u);
  // The mask keeps the permission bits of owner, group and others. Exact equality fails if group
  // or others gain any access.
  EXPECT_EQ(std::filesystem::status(Settings()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Tries documents that must be refused and then one that must pass. The name, the CSC and the
// number are edited too, so a partial write to the company row, the settings file or the number
// would show.
TEST_F(CompanyConfigurationTest, ARefusedDocumentWritesNothing) {
  struct Case {
    const char* name;
    const char* documento;
    const char* gravado;  // nullptr: refused
  };
  // The demo document ends in 81, so 80 breaks the second check digit. Fourteen zeros and eleven
  // ones satisfy the check digit arithmetic (for the ones, 54 mod 11 is 10 and 11 - 10 is 1), so
  // they need a refusal of their own.
  const Case cases[] = {
      {"13 digits", "11.222.333/0001-8", nullptr},
      {"a wrong check digit", "11.222.333/0001-80", nullptr},
      {"empty", "", nullptr},
      {"fourteen zeros", "00.000.000/0000-00", nullptr},
      {"eleven equal digits", "111.111.111-11", nullptr},
      {"letters", "11.222.333/OOO1-81", nullptr},
      {"blanks, which are not punctuation", "11 222 333 0001 81", nullptr},
      {"a CPF (the last row: it saves)", "529.982.247-25", "52998224725"},
  };
  // Compared in full after each refusal. The CPF case must stay last: it rewrites the file and the
  // row that the refused cases expect untouched.
  const std::string settings = util::ReadTextFile(Settings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.warnings.clear();
    CompanyConfiguration& f = Opened();
    f.empresa.razaoSocial = "OUTRA RAZAO";
    f.empresa.cnpj = c.documento;
    f.edtCSC = "CSC-NOVO";
    f.edtNumeroNFCe = "30";
    f.btnGravarClick();
    if (c.gravado) {
      EXPECT_TRUE(prompter.warnings.empty());
      EXPECT_EQ(Company()(0, "CNPJ").AsString(), c.gravado);
      EXPECT_TRUE(f.TakeCloseRequest());
      continue;
    }
    // One warning and nothing else: the form goes on editing and does not ask to close.
    EXPECT_EQ(prompter.warnings, std::vector<std::string>{"CNPJ ou CPF Inválido!"});
    EXPECT_TRUE(f.Editando());
    EXPECT_FALSE(f.TakeCloseRequest());
    EXPECT_EQ(Company()(0, "RAZAO_SOCIAL").AsString(), "MERCADINHO BOA VISTA LTDA");
    EXPECT_EQ(NextNumber(), 1);
    EXPECT_EQ(util::ReadTextFile(Settings()), settings);
    f.btnCancelarClick();
  }
}

TEST_F(CompanyConfigurationTest, ALogoThatIsNotBmpIsLeftOutAndTheRestSaved) {
  struct Case {
    const char* logo;
    const char* gravado;
  };
  // The extension is matched in lower case, so LOGO.BMP is refused like a .png. An empty `gravado`
  // marks a refused logo.
  const Case cases[] = {{"/lojas/LOGO.BMP", ""}, {"/lojas/logo.png", ""}, {"/lojas/logo.bmp", "/lojas/logo.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logo);
    prompter.warnings.clear();
    CompanyConfiguration& f = Opened();
    f.edtLogo = c.logo;
    // The name carries the path, so each case expects a different value and one left by an earlier
    // case cannot pass for a new save.
    f.empresa.fantasia = std::string("FANTASIA ") + c.logo;
    f.btnGravarClick();
    // Exactly one of the two holds: a warning was shown or the path was stored.
    EXPECT_EQ(prompter.warnings.empty(), *c.gravado != '\0');
    if (*c.gravado == '\0') {
      EXPECT_EQ(prompter.warnings,
                std::vector<std::string>{"O Logotipo Selecionado Deve Ser no Formato [BMP]- Arquivo NÃO Será Salvo."});
    }
    EXPECT_EQ(Company()(0, "LOGOTIPO").AsString(), c.gravado);
    EXPECT_EQ(connection.Execute("SELECT fantasia FROM configuracao_empresa").At(0, 0).AsString(),
              std::string("FANTASIA ") + c.logo);
    EXPECT_EQ(form.edtLogo, c.logo);  // what the sale screen's logo is reloaded from
  }
}

TEST_F(CompanyConfigurationTest, TheIbgeCodeComesFromTheStateAndCity) {
  // The doubled quote is SQL's way of writing one, so the stored name is OLHO D'AGUA DAS FLORES.
  connection.Execute(
      "INSERT INTO ibge (ibge_id_municipio, ibge_municipio, ibge_uf) VALUES ('2705903', "
      "'OLHO D''AGUA DAS FLORES', 'AL')");
  connection.Execute(
      "INSERT INTO ibge (ibge_id_municipio, ibge_municipio, ibge_uf) VALUES ('2304400', 'Fortaleza', 'ce')");
  struct Case {
    const char* name;
    const char* uf;
    const char* cidade;
    const char* codigo;
    bool avisado;  // the operator is told the city was not found
  };
  // City and state must both match: BELO HORIZONTE is found under MG but not under RJ. Case,
  // accents and surrounding blanks do not count, whether they differ in the typed text or in the
  // table.
  const Case cases[] = {
      {"as stored", "MG", "BELO HORIZONTE", "3106200", false},
      {"with a quote", "AL", "OLHO D'AGUA DAS FLORES", "2705903", false},
      {"without accents, in lower case", "sp", "sao paulo", "3550308", false},
      {"accented, blanks around", " SP ", " São Paulo ", "3550308", false},
      {"a table written in lower case", "CE", "FORTALEZA", "2304400", false},
      {"a city the table lacks", "SP", "CIDADE QUE NÃO HÁ", "9999999", true},
      {"a city of another state", "RJ", "BELO HORIZONTE", "9999999", true},
  };
  // Opened once for the whole loop, since nothing is saved and each case sets the three fields it
  // depends on.
  CompanyConfiguration& f = Opened();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.warnings.clear();
    f.empresa.estado = c.uf;
    f.empresa.cidade = c.cidade;
    // A code that none of the lookups gives, so a found city must replace it and a missing one
    // must leave it as it was.
    f.empresa.codigoIbge = "9999999";
    f.edtCod_IBGEExit();
    EXPECT_EQ(f.empresa.codigoIbge, c.codigo);
    if (c.avisado) {
      ASSERT_EQ(prompter.warnings.size(), 1u);
      EXPECT_NE(prompter.warnings[0].find("Cidade NÃO encontrada na tabela do IBGE"), std::string::npos)
          << prompter.warnings[0];
      EXPECT_NE(prompter.warnings[0].find("(9999999)"), std::string::npos) << "names the code kept";
    } else {
      EXPECT_TRUE(prompter.warnings.empty());
    }
  }
  // Cancelling restores the stored code, 3550308. MG and BELO HORIZONTE would give 3106200 while
  // editing, so an unchanged code shows that the lookup is off in read-only mode.
  f.btnCancelarClick();
  f.empresa.estado = "MG";
  f.empresa.cidade = "BELO HORIZONTE";
  f.edtCod_IBGEExit();
  EXPECT_EQ(f.empresa.codigoIbge, "3550308");  // read-only: nothing changes
  EXPECT_TRUE(prompter.errors.empty());
}

// An unknown city warns but does not stop the save, unlike an invalid document.
TEST_F(CompanyConfigurationTest, ASaveWithACityTheTableLacksTellsTheOperatorOfTheCodeKept) {
  CompanyConfiguration& f = Opened();
  f.empresa.cidade = "SAO PAOLO";  // mistyped: the code of the row (São Paulo's) stays
  f.btnGravarClick();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  // The message names the city as typed together with the state, which this test leaves as loaded.
  EXPECT_NE(prompter.warnings[0].find("SAO PAOLO / SP"), std::string::npos) << prompter.warnings[0];
  EXPECT_EQ(Rows(Company())[0][4], "3550308");
}

TEST_F(CompanyConfigurationTest, TheKeysGoToTheFileTheCompanyRowNames) {
  // Set before Opened(), because loading is what has to pick the file named in the row.
  connection.Execute("UPDATE configuracao_empresa SET arquivo_ini_nfce = 'LOJA2.ini'");
  util::WriteFileAtomic(Settings("LOJA2.ini"), "[Geral]\nToken=CSC-LOJA2\n[WebService]\nUF=MG\n");
  // The main file is compared in full at the end, to show that nothing was written to it when
  // another one is in use.
  const std::string principal = util::ReadTextFile(Settings());
  CompanyConfiguration& f = Opened();
  EXPECT_EQ(f.ArquivoNFCe(), Settings("LOJA2.ini"));
  EXPECT_EQ(f.edtCSC, "CSC-LOJA2");
  f.edtCSC = "CSC-LOJA2-NOVO";
  f.btnFecharClick();  // closing while editing saves
  EXPECT_TRUE(f.TakeCloseRequest());
  const util::IniFile ini(Settings("LOJA2.ini"));
  EXPECT_EQ(ini.ReadString("Geral", "Token"), "CSC-LOJA2-NOVO");
  EXPECT_EQ(ini.ReadString("WebService", "UF"), "MG");
  EXPECT_EQ(util::ReadTextFile(Settings()), principal);
}

// The rest of the save still goes through and the form closes; just the login part is skipped.
TEST_F(CompanyConfigurationTest, WithoutTheLoggedOperatorsRowNoLoginChanges) {
  const auto before = Rows(Operators());
  for (int venId : {4, 99}) {  // VENDEDOR EXTERNO may not log in; 99 does not exist
    SCOPED_TRACE(venId);
    operador = {venId, "X"};
    // A form of its own for each case, built after `operador` has changed, so it meets that
    // operator from the start.
    CompanyConfiguration f(connection, prompter, errorLog, shop.Path(), operador, launcher);
    f.carregar_configuracao();
    f.btnEditarClick();
    EXPECT_FALSE(f.pnlLoginVisivel);
    // Filled in although the panel is hidden: the save has to ignore these fields, not rely on
    // nobody being able to type in them.
    f.edtLogin = "INTRUSO";
    f.edtSenha = "0000";
    f.btnGravarClick();
    EXPECT_TRUE(f.TakeCloseRequest());
    EXPECT_EQ(Rows(Operators()), before);
    EXPECT_EQ(operador.login, "X");
  }
}

// The question depends on the last issued number, 40 in the nfce table, and not on the stored next
// number.
TEST_F(CompanyConfigurationTest, ANumberNotAboveTheLastIssuedIsSavedOnlyWhenConfirmed) {
  connection.Execute("UPDATE configuracao_2 SET nfce_nota = 41");
  connection.Execute("INSERT INTO nfce (cup_id, cup_nota, cup_nfce_chave) VALUES (1, 40, 'CHAVE40')");
  connection.Execute("INSERT INTO nfce (cup_id, cup_nota, cup_nfce_chave) VALUES (2, 0, NULL)");
  struct Case {
    const char* name;
    const char* numero;
    std::vector<bool> respostas;  // the answers to the question; none: not asked
    long long gravado;
  };
  // The cases build on one another and their order matters: 45 is stored first and survives the
  // two refusals, the confirmed 12 replaces it, and the last case types the 12 already stored, so
  // there is no change to ask about.
  const Case cases[] = {
      {"above the last issued", "45", {}, 45},
      {"lower, refused", "12", {false}, 45},
      {"the last issued itself, refused", "40", {false}, 45},
      {"lower, confirmed", "12", {true}, 12},
      {"unchanged though lower: no question", "12", {}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.questions.clear();
    prompter.questionsDefaultNo.clear();
    // Replaced in each case so that no answer left from an earlier one can serve the next.
    prompter.answers = {c.respostas.begin(), c.respostas.end()};
    CompanyConfiguration& f = Opened();
    f.edtNumeroNFCe = c.numero;
    f.btnGravarClick();
    EXPECT_EQ(prompter.questions.size(), c.respostas.size());
    // Equal lists mean that each question asked was one that defaults to No; both are empty when
    // nothing is asked.
    EXPECT_EQ(prompter.questionsDefaultNo, prompter.questions) << "a reflex Enter does not store it";
    if (!c.respostas.empty()) {
      EXPECT_EQ(prompter.questions[0], std::string("O número da NFC-e ") + c.numero +
                                           " não é maior que o da última NFC-e emitida (40): a SEFAZ recusará as "
                                           "próximas notas como duplicadas. Gravar assim mesmo?");
    }
    EXPECT_EQ(NextNumber(), c.gravado);
    // Just a refused question leaves the form editing; saved cases, asked or not, go back to
    // read-only.
    EXPECT_EQ(f.Editando(), c.respostas == std::vector<bool>{false});
    f.btnCancelarClick();
  }
}

TEST_F(CompanyConfigurationTest, AnotherCheckoutsNumberIsNotWrittenBack) {
  CompanyConfiguration& f = Opened();
  // The form loaded 1 and its number is not touched. Writing the field back regardless would take
  // the counter from 7 to 1 and repeat numbers already used.
  connection.Execute("UPDATE configuracao_2 SET nfce_nota = 7");  // issued elsewhere meanwhile
  f.empresa.fantasia = "NOVA FANTASIA";
  f.btnGravarClick();
  EXPECT_EQ(NextNumber(), 7);
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(CompanyConfigurationTest, FieldsThatDoNotFitAreRefusedWithNothingWritten) {
  struct Case {
    const char* name;
    std::function<void(CompanyConfiguration&)> edit;
    const char* aviso;
  };
  // The lengths are one past each limit: 101 for 100, 3 for 2, 31 for 30 and 16 for 15. The CSC
  // with line breaks would otherwise be read back from the settings file as a new [Certificado]
  // section with another path.
  const Case cases[] = {
      {"a name longer than its column", [](CompanyConfiguration& f) { f.empresa.razaoSocial = std::string(101, 'A'); },
       "O campo Empresa aceita no máximo 100 caracteres."},
      {"a two-letter state of three", [](CompanyConfiguration& f) { f.empresa.estado = "SPX"; },
       "O campo UF aceita no máximo 2 caracteres."},
      {"an NFC-e number of letters", [](CompanyConfiguration& f) { f.edtNumeroNFCe = "12A"; },
       "Número da NFC-e inválido: digite um número inteiro maior que zero."},
      {"an NFC-e number of zero", [](CompanyConfiguration& f) { f.edtNumeroNFCe = "0"; },
       "Número da NFC-e inválido: digite um número inteiro maior que zero."},
      {"a series of letters", [](CompanyConfiguration& f) { f.edtSerieNFCe = "A1"; },
       "Série da NFC-e inválida: digite um número de 0 a 999."},
      {"a key with a line break", [](CompanyConfiguration& f) { f.edtCSC = "CSC\n[Certificado]\nCaminho=/x.pfx"; },
       "O campo CSC / Token não pode ter quebras de linha."},
      {"a login longer than its column", [](CompanyConfiguration& f) { f.edtLogin = std::string(31, 'L'); },
       "O campo USUÁRIO aceita no máximo 30 caracteres."},
      {"a password longer than its column", [](CompanyConfiguration& f) { f.edtSenha = std::string(16, 'S'); },
       "O campo SENHA aceita no máximo 15 caracteres."},
  };
  // Taken once before the loop: as no case may write, the same snapshots hold for each of them.
  const std::string settings = util::ReadTextFile(Settings());
  const auto company = Rows(Company());
  const auto operators = Rows(Operators());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.warnings.clear();
    CompanyConfiguration& f = Opened();
    f.empresa.fantasia = "NOVA FANTASIA";
    c.edit(f);
    f.btnGravarClick();
    // The whole list is compared, so a refused save shows one warning and not a second one for
    // another field.
    EXPECT_EQ(prompter.warnings, std::vector<std::string>{c.aviso});
    EXPECT_TRUE(f.Editando());
    EXPECT_EQ(Rows(Company()), company);
    EXPECT_EQ(Rows(Operators()), operators);
    EXPECT_EQ(util::ReadTextFile(Settings()), settings);
    f.btnCancelarClick();
  }
}

TEST_F(CompanyConfigurationTest, TheSaveIsOneTransaction) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'login recusado'");
  // Makes any update of VENDEDOR fail in the database. The test edits no login, so it also relies
  // on the save updating the operator's row regardless.
  connection.Execute("CREATE TRIGGER VENDEDOR_TESTE FOR VENDEDOR BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
  const std::string settings = util::ReadTextFile(Settings());
  CompanyConfiguration& f = Opened();
  f.empresa.razaoSocial = "NAO GRAVADA";
  f.edtNumeroNFCe = "50";
  f.edtCSC = "CSC-NAO-GRAVADO";
  f.btnGravarClick();
  ASSERT_EQ(prompter.errors.size(), 1u);
  // Checks the start of the message alone; the text that follows it is left open.
  EXPECT_EQ(prompter.errors[0].rfind("Falha ao Gravar\r\n", 0), 0u);
  EXPECT_TRUE(f.Editando());
  EXPECT_FALSE(f.TakeCloseRequest());
  // Neither the name, the number nor the file may keep a change when the login's update fails, and
  // the form stays in editing so that the operator can try again.
  EXPECT_EQ(Company()(0, "RAZAO_SOCIAL").AsString(), "MERCADINHO BOA VISTA LTDA");
  EXPECT_EQ(NextNumber(), 1);
  EXPECT_EQ(util::ReadTextFile(Settings()), settings);
}

// Closes the same form three times: read-only, with an invalid document, and after mending it.
TEST_F(CompanyConfigurationTest, ClosingSavesWhileEditingAndStaysOpenWhenTheSaveIsRefused) {
  form.carregar_configuracao();
  form.btnFecharClick();  // read-only: closes without a save
  // Taking the request also clears it; otherwise the check after the refused save would still see
  // this one.
  EXPECT_TRUE(form.TakeCloseRequest());
  EXPECT_TRUE(prompter.infos.empty());

  form.btnEditarClick();
  form.empresa.cnpj = "123";
  form.btnFecharClick();
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"CNPJ ou CPF Inválido!"});
  EXPECT_FALSE(form.TakeCloseRequest());
  EXPECT_EQ(form.empresa.cnpj, "123");  // the edits are still there to be mended

  form.empresa.cnpj = "11222333000181";
  form.empresa.fantasia = "FECHADA COM ESC";
  form.btnFecharClick();
  EXPECT_TRUE(form.TakeCloseRequest());
  EXPECT_EQ(connection.Execute("SELECT fantasia FROM configuracao_empresa").At(0, 0).AsString(), "FECHADA COM ESC");
}

TEST_F(CompanyConfigurationTest, CancelGoesBackToTheRowAsStored) {
  CompanyConfiguration& f = Opened();
  f.empresa.razaoSocial = "DESCARTADA";
  f.edtNumeroNFCe = "99";
  // Cancelling reads the stored values again, so the company row's fields and the NFC-e number
  // both return.
  f.btnCancelarClick();
  EXPECT_FALSE(f.Editando());
  EXPECT_EQ(f.empresa.razaoSocial, "MERCADINHO BOA VISTA LTDA");
  EXPECT_EQ(f.edtNumeroNFCe, "1");
  // With no success message shown, the click is known to have done nothing.
  f.btnGravarClick();  // F2 is off while read-only
  EXPECT_TRUE(prompter.infos.empty());
}

// Called without loading first: the folder depends on the shop's path and not on the company row
// or the settings.
TEST_F(CompanyConfigurationTest, TheXmlFolderOpensInTheFileManager) {
  form.btnOpenPathXMLClick();
  EXPECT_EQ(launcher.pastas, std::vector<std::string>{shop.File("NFCe/XML")});
  EXPECT_TRUE(util::DirectoryExists(shop.File("NFCe/XML")));
}

TEST_F(CompanyConfigurationTest, ADatabaseWithoutTheRowsGetsThem) {
  // Both tables are emptied before loading, so the form opens with no company row to edit and no
  // number to show.
  connection.Execute("DELETE FROM configuracao_empresa");
  connection.Execute("DELETE FROM configuracao_2");
  CompanyConfiguration& f = Opened();
  // A blank number is accepted on saving, whereas 0 or letters are refused; it means that there is
  // no number to store.
  EXPECT_EQ(f.edtNumeroNFCe, "");
  f.empresa.razaoSocial = "LOJA NOVA";
  f.empresa.cnpj = "11222333000181";
  f.btnGravarClick();
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(Rows(Company()).size(), 1u);
  EXPECT_EQ(Company()(0, "RAZAO_SOCIAL").AsString(), "LOJA NOVA");
  // The first save inserts the company row but leaves configuracao_2 empty, as no number was
  // typed. Counting works here where NextNumber() would have no row to read.
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) FROM configuracao_2").At(0, 0).AsInteger(), 0);

  // The same form loaded again, now with a company row; typing 5 is what makes the save insert the
  // missing number row.
  CompanyConfiguration& again = Opened();
  again.edtNumeroNFCe = "5";
  again.btnGravarClick();
  EXPECT_EQ(NextNumber(), 5);
}

}  // namespace
