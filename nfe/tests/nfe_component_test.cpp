/*
 * Checks the parts of the NF-e component that decide something from codes, settings or document
 * data: status classes, schema files, service addresses, the contingency key, status announcements
 * and the mail and report links. The fixture builds a component for each test and gives it a
 * service table and a schema folder, from which the expected addresses and file names come. Most
 * tests run a table of cases through one method, and expected failures are turned into message
 * text so that they compare like any other value. The contingency tests share the same fixture and
 * add a recomputed check digit.
 */
#include <gtest/gtest.h>

#include "dfe/base/calc_digito.h"
#include "dfe/dfe_ssl.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/thrown_message.h"

namespace {

using pcn::TSchemaNFe;

// The second argument stands in for the message when nothing is raised. A missing error therefore
// fails an EXPECT_EQ with readable text, and an EXPECT_NE against it asks only that some error
// came.
std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhum erro)");
}

// GoogleTest constructs the fixture anew for each test, so a model or emission form changed in one
// test does not reach the next.
class ComponenteNFeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conf.WebServices().DefinirParamsDeTexto(nfe_test::kTabelaServicos);
    conf.Arquivos().SetPathSchemas(nfe_test::PastaSchemas());
  }

  std::unique_ptr<TZOViNFe> componente = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  // A reference into the object that componente owns. Members are initialised in declaration
  // order, so componente must stay declared above it, and replacing componente would leave conf
  // dangling.
  TConfiguracoesNFe& conf = componente->Configuracoes();
};

TEST_F(ComponenteNFeTest, StatusCodeClasses) {
  struct Caso {
    int cStat;
    bool confirmada, cancelada;
  };
  // The two classes exclude each other, but they do not cover every code: 104 and 0 are in
  // neither, so a false from one predicate does not imply a true from the other.
  const Caso casos[] = {{100, true, false}, {110, true, false}, {150, true, false},  {301, true, false},
                        {302, true, false}, {303, true, false}, {101, false, true},  {135, false, true},
                        {151, false, true}, {155, false, true}, {104, false, false}, {0, false, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.cStat);
    EXPECT_EQ(TZOViNFe::CstatConfirmada(caso.cStat), caso.confirmada);
    // CstatProcessado is held to the same expectation as CstatConfirmada, so for these codes the
    // two must agree.
    EXPECT_EQ(TZOViNFe::CstatProcessado(caso.cStat), caso.confirmada);
    EXPECT_EQ(TZOViNFe::CstatCancelada(caso.cStat), caso.cancelada);
  }
}

TEST_F(ComponenteNFeTest, AuthorisationLayoutByVersionModelAndState) {
  using pcn::TpcnModeloDF;
  using pcn::TpcnVersaoDF;
  struct Caso {
    TpcnVersaoDF versao;
    TpcnModeloDF modelo;
    int uf;
    bool autorizacao;
  };
  // Version 3.10 is where all three inputs matter: state 13 is refused for moNFCe but accepted for
  // moNFe, and moNFCe is accepted in state 35. Under 4.00 the same state and model that 3.10
  // refused are accepted.
  const Caso casos[] = {
      {TpcnVersaoDF::ve200, TpcnModeloDF::moNFe, 35, false}, {TpcnVersaoDF::ve300, TpcnModeloDF::moNFCe, 35, false},
      {TpcnVersaoDF::ve310, TpcnModeloDF::moNFe, 13, true},  {TpcnVersaoDF::ve310, TpcnModeloDF::moNFCe, 13, false},
      {TpcnVersaoDF::ve310, TpcnModeloDF::moNFCe, 35, true}, {TpcnVersaoDF::ve400, TpcnModeloDF::moNFCe, 13, true}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << "versao " << static_cast<int>(caso.versao) << " modelo "
                                    << static_cast<int>(caso.modelo) << " UF " << caso.uf);
    EXPECT_EQ(TZOViNFe::EhAutorizacao(caso.versao, caso.modelo, caso.uf), caso.autorizacao);
  }
}

TEST_F(ComponenteNFeTest, SchemaOfAMessageByItsMarkers) {
  struct Caso {
    const char* xml;
    TSchemaNFe schema;
  };
  // The fragments leave their elements open, so the schema has to be found from markers in the
  // text and not by parsing a whole document. Blanks around the event code are tolerated. An event
  // without tpEvento gets the same schema as 110110, and a message with none of the markers falls
  // back to schNfe.
  const Caso casos[] = {
      {"<NFe><infNFe Id=\"NFe1\">", TSchemaNFe::schNfe},
      {"<cancNFe><infCanc>", TSchemaNFe::schcancNFe},
      {"<inutNFe><infInut>", TSchemaNFe::schInutNFe},
      {"<evento><infEvento><tpEvento> 110111 </tpEvento>", TSchemaNFe::schEnvEventoCancNFe},
      {"<evento><infEvento><tpEvento>210240</tpEvento>", TSchemaNFe::schEnvConfRecebto},
      {"<evento><infEvento><tpEvento>110140</tpEvento>", TSchemaNFe::schEnvEPEC},
      {"<evento><infEvento><tpEvento>110110</tpEvento>", TSchemaNFe::schEnvCCe},
      {"<evento><infEvento>", TSchemaNFe::schEnvCCe},
      {"<consStatServ/>", TSchemaNFe::schNfe},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.xml);
    EXPECT_EQ(TZOViNFe::IdentificaSchema(caso.xml), caso.schema);
  }
}

TEST_F(ComponenteNFeTest, SchemaFilesOfServicesAndEvents) {
  const std::string pasta = nfe_test::PastaSchemas() + "/";
  EXPECT_EQ(componente->ObterNomeSchemaServico("NfeAutorizacao"), "nfe");
  EXPECT_EQ(componente->ObterNomeSchemaServico("NfeInutilizacao"), "inutNFe");
  EXPECT_EQ(componente->ObterNomeSchemaServico("NfeStatusServico"), "consStatServ");
  // A service without a schema gives an empty name, not an error.
  EXPECT_EQ(componente->ObterNomeSchemaServico("URL-QRCode"), "");
  EXPECT_EQ(componente->GerarNomeArqSchema(pcn::TLayOut::LayNfeAutorizacao, 4.00), pasta + "nfe_v4.00.xsd");
  // The version need not match exactly: 4.50 takes the 4.00 file. A request for 3.10 finds nothing
  // at or below it and gets an empty name, never the newer schema.
  EXPECT_EQ(componente->GerarNomeArqSchema(pcn::TLayOut::LayNfeAutorizacao, 4.50), pasta + "nfe_v4.00.xsd");
  EXPECT_EQ(componente->GerarNomeArqSchema(pcn::TLayOut::LayNfeAutorizacao, 3.10), "");

  struct Caso {
    TSchemaNFe schema;
    double versao;
    std::string arquivo;
  };
  // Both cancellation schemas lead to the same event file, 110111. Version 0 has no file to match
  // and yields an empty string.
  const Caso casos[] = {{TSchemaNFe::schcancNFe, 1, pasta + "e110111_v1.00.xsd"},
                        {TSchemaNFe::schEnvEventoCancNFe, 1, pasta + "e110111_v1.00.xsd"},
                        {TSchemaNFe::schEnvCCe, 1, pasta + "e110110_v1.00.xsd"},
                        {TSchemaNFe::schEnvEPEC, 1, pasta + "e110140NFe_v1.00.xsd"},
                        {TSchemaNFe::schcancNFe, 0, ""}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    EXPECT_EQ(componente->GerarNomeArqSchemaEvento(caso.schema, caso.versao), caso.arquivo);
  }
  // The EPEC file is the one that depends on the model, so the model is switched only after the
  // table above has been checked with the NFe name.
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  EXPECT_EQ(componente->GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 1), pasta + "e110140NFCe_v1.00.xsd");
}

TEST_F(ComponenteNFeTest, VirtualSefazTakesTheStateSectionForEveryService) {
  struct Caso {
    pcn::TpcnTipoEmissao emissao;
    const char* url;
  };
  // Only the two SVC forms leave the state's own section; teOffLine resolves to the same address
  // as teNormal.
  const Caso casos[] = {{pcn::TpcnTipoEmissao::teNormal, "https://nfe.teste.sp/autorizacao"},
                        {pcn::TpcnTipoEmissao::teSVCAN, "https://svc-an.teste/autorizacao"},
                        {pcn::TpcnTipoEmissao::teSVCRS, "https://svc-rs.teste/autorizacao"},
                        {pcn::TpcnTipoEmissao::teOffLine, "https://nfe.teste.sp/autorizacao"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.url);
    conf.Geral().FormaEmissao = caso.emissao;
    double versao = 0;
    // The outputs start with junk so that the test sees them overwritten, even where the table has
    // nothing to give and the result must be empty.
    std::string url = "lixo", servico = "lixo", soapAction = "lixo";
    componente->LerServicoDeParams(pcn::TLayOut::LayNfeAutorizacao, versao, url, servico, soapAction);
    EXPECT_EQ(url, caso.url);
    EXPECT_EQ(servico + soapAction, "");
    EXPECT_DOUBLE_EQ(versao, 4.00);
  }
  // The version lookup stays with the state: SVC-AN has no status service in this table.
  conf.Geral().FormaEmissao = pcn::TpcnTipoEmissao::teSVCAN;
  EXPECT_EQ(componente->LerVersaoDeParams(pcn::TLayOut::LayNfeStatusServico), "4.00");
  double versao = 0;
  std::string url, servico, soapAction;
  // The address is looked up in the SVC-AN section alone. A service missing there raises an error
  // naming that section instead of falling back to the state's address.
  EXPECT_EQ(Erro([&] {
              componente->LerServicoDeParams(pcn::TLayOut::LayNfeStatusServico, versao, url, servico, soapAction);
            }),
            "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_SVC-AN_H\" no arquivo "
            "\"ZOViNFeServicos\"");
}

// The key has 36 digits: state (2), emission form (1), recipient's document (14), total in cents
// (14), a flag for vICMS, a flag for vST, day of issue (2) and the check digit. A flag is 1 when
// the test gives that value and 2 when it is left unset.
class ChaveContingenciaTest : public ComponenteNFeTest {
 protected:
  // The modulo-11 digit of the first 35 digits, by the layout's check-digit routine.
  static std::string DigitoEsperado(const std::string& chave) {
    // Computed from the key under test, so it proves only that the last digit fits the other 35.
    // Those are compared with literals separately.
    return dfe::CalcularModulo11(chave.substr(0, 35), 2, 9);
  }
};

TEST_F(ChaveContingenciaTest, ForeignRecipient) {
  pcn::TNFe nfe;
  // A recipient in EX takes 99 in place of a state code, and its document, which here holds
  // letters, becomes fourteen zeros instead of being refused.
  nfe.Dest.EnderDest.UF = "EX";
  nfe.Dest.CNPJCPF = "ABC123";
  nfe.Ide.tpEmis = pcn::TpcnTipoEmissao::teContingencia;
  nfe.Ide.dEmi = util::DateTime::Encode(2026, 3, 7, 10, 0, 0);
  nfe.Total.ICMSTot.vNF = util::Currency::Parse("1234.565");  // half a cent: to the even cent
  nfe.Total.ICMSTot.vST = util::Currency::Parse("10");
  const std::string chave = componente->GerarChaveContingencia(nfe);
  // Fatal on purpose: with a key shorter than 35 characters, substr(35) below would throw.
  ASSERT_EQ(chave.size(), 36u);
  EXPECT_EQ(chave.substr(0, 35),
            "99"
            "2"
            "00000000000000"
            "00000000123456"
            "2"
            "1"
            "07");
  EXPECT_EQ(chave.substr(35), DigitoEsperado(chave));
}

TEST_F(ChaveContingenciaTest, DomesticRecipientAndIssuerMunicipality) {
  pcn::TNFe nfe;
  // For an outgoing document the state is the first two digits of the recipient's municipality,
  // 4314902 giving 43, and the issuer's 3550308 is ignored.
  nfe.Dest.EnderDest.cMun = 4314902;
  nfe.Emit.EnderEmit.cMun = 3550308;
  // Outer blanks are dropped and the eleven digits are padded on the left to fourteen.
  nfe.Dest.CNPJCPF = " 11144477735 ";
  nfe.Ide.tpNF = pcn::TpcnTipoNFe::tnSaida;
  nfe.Ide.tpEmis = pcn::TpcnTipoEmissao::teSVCRS;
  nfe.Ide.dEmi = util::DateTime::Encode(2026, 1, 31);
  // Another half cent, again rounded to the even side: 10.005 becomes 10.00, written as 1000
  // cents.
  nfe.Total.ICMSTot.vNF = util::Currency::Parse("10.005");
  nfe.Total.ICMSTot.vICMS = util::Currency::Parse("1.80");
  std::string chave = componente->GerarChaveContingencia(nfe);
  EXPECT_EQ(chave.substr(0, 35),
            "43"
            "7"
            "00011144477735"
            "00000000001000"
            "1"
            "2"
            "31");
  EXPECT_EQ(chave.substr(35), DigitoEsperado(chave));

  nfe.Ide.tpNF = pcn::TpcnTipoNFe::tnEntrada;  // an incoming document: the issuer's state
  nfe.Ide.tpEmis = pcn::TpcnTipoEmissao::teNormal;
  chave = componente->GerarChaveContingencia(nfe);
  // State 35 from the issuer's municipality, then 0, the digit that teNormal contributes.
  EXPECT_EQ(chave.substr(0, 3), "350");
  EXPECT_EQ(chave.substr(35), DigitoEsperado(chave));
}

TEST_F(ChaveContingenciaTest, DataThatDoNotMakeDigitsAreRefused) {
  pcn::TNFe semMunicipio;
  semMunicipio.Ide.tpNF = pcn::TpcnTipoNFe::tnSaida;
  semMunicipio.Dest.CNPJCPF = "11144477735";
  // rfind with position 0 matches only at the start, so this pins the message's opening and leaves
  // the detail after the colon free.
  EXPECT_EQ(Erro([&] {
              componente->GerarChaveContingencia(semMunicipio);
            }).rfind("Dados insuficientes para gerar a chave de contingência: ", 0),
            0u);
  pcn::TNFe comPontuacao;
  comPontuacao.Ide.tpNF = pcn::TpcnTipoNFe::tnSaida;
  comPontuacao.Dest.EnderDest.cMun = 3550308;
  // Unlike outer blanks, punctuation inside the document is not stripped, so the key is refused.
  comPontuacao.Dest.CNPJCPF = "111.444.777-35";
  EXPECT_NE(Erro([&] { componente->GerarChaveContingencia(comPontuacao); }), "(nenhum erro)");
}

TEST_F(ComponenteNFeTest, StatusChangesAreAnnouncedOnce) {
  std::vector<pcn::TStatusZOViNFe> anunciados;
  // The handler reads the status back from the component, so the list also proves that the new
  // status is already in place when it is announced.
  componente->OnStatusChange = [&] { anunciados.push_back(componente->Status()); };
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
  componente->SetStatus(pcn::TStatusZOViNFe::stNFeEvento);
  componente->SetStatus(pcn::TStatusZOViNFe::stNFeEvento);
  componente->SetStatus(pcn::TStatusZOViNFe::stIdle);
  EXPECT_EQ(anunciados, (std::vector{pcn::TStatusZOViNFe::stNFeEvento, pcn::TStatusZOViNFe::stIdle}));
}

TEST_F(ComponenteNFeTest, MailRunsUnderItsStatusAndEndsIdleAlsoOnFailure) {
  std::vector<pcn::TStatusZOViNFe> anunciados;
  componente->OnStatusChange = [&] { anunciados.push_back(componente->Status()); };
  EXPECT_EQ(Erro([&] { componente->EnviarEmail("a@b.com", "NFC-e"); }), "Componente ZOViMail não associado");
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);

  nfe_test::CorreioGravador correio;
  componente->SetMAIL(&correio);
  componente->EnviarEmail("a@b.com", "NFC-e");
  EXPECT_EQ(correio.enviados, 1);
  EXPECT_EQ(correio.para, "a@b.com");
  // The list was not cleared after the failed send: that one accounts for the first two entries,
  // its start and its return to idle, and the successful send for the last two. Index 2 is
  // therefore the start of the second send.
  EXPECT_EQ(anunciados.size(), 4u);
  EXPECT_EQ(anunciados[2], pcn::TStatusZOViNFe::stNFeEmail);
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
}

TEST_F(ComponenteNFeTest, EventPrintsNeedALinkedReport) {
  EXPECT_EQ(Erro([&] { componente->ImprimirEvento(); }), "Componente DANFE não associado.");
  std::vector<std::string> log;
  componente->OnGerarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    // Marking the error as handled is what lets the print call below return normally; the same
    // lack of a report raised an exception above, when no handler was set.
    tratado = true;
  };
  componente->ImprimirInutilizacao();  // handled by the host: nothing raised, nothing printed
  EXPECT_EQ(log, std::vector<std::string>{"ERRO: Componente DANFE não associado."});

  nfe_test::RelatorioGravador relatorio;
  componente->SetDANFE(&relatorio);
  componente->ImprimirEvento();
  EXPECT_EQ(relatorio.chamadas, std::vector<std::string>{"ImprimirEVENTO:lista"});
  // The handler is still installed, yet this error reaches the caller: a report that lacks an
  // operation is not silenced by it.
  EXPECT_EQ(Erro([&] { componente->ImprimirInutilizacaoPDF(); }),
            "ImprimirINUTILIZACAOPDF não implementado em: RelatorioGravador");
}

}  // namespace
