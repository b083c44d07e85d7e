// The authorised document nfeProc built from texts, from the signed document's file with the
// protocol fields, and from the receipt and situation answers of the tax service.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/base/dfe_exception.h"
#include "dfe/layout/time_zone.h"
#include "nfe/model/proc_nfe.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace pcn {
namespace {

// The first two of the 44 digits are the state code, which ElementoNFe repeats in cUF. The offset
// expected in dhRecbto changes with it: 41 gives -03:00 here and 13 gives -04:00.
const std::string kChave = "41240611222333000181650010000000011000000015";
const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kAbreProc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">";

// Carries no XML declaration, so a test can add one around it and still compare the element
// character by character in the output. The Signature holds nothing but a SignatureValue, so the
// tests that expect success rest on GerarXML joining texts, not on verifying a signature.
std::string ElementoNFe(const std::string& chave) {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + chave +
         "\" versao=\"4.00\"><ide><cUF>" + chave.substr(0, 2) +
         "</cUF></ide></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
         "<SignatureValue>YWJj</SignatureValue></Signature></NFe>";
}

// The key goes only into chNFe and the number into both Id and nProt, so a test can give a
// well-formed protocol that belongs to another document just by passing another key.
std::string Protocolo(const std::string& chave, const std::string& nProt) {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>PR-v4</verAplic><chNFe>" +
         chave + "</chNFe><dhRecbto>2024-06-10T10:00:00-03:00</dhRecbto><nProt>" + nProt +
         "</nProt><digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
         "</protNFe>";
}

// Both texts must be in the same alert, so the right id with a different message does not count.
// The "/" after the id keeps a shorter id from matching the start of a longer one.
bool TemAlerta(const TProcNFe& proc, const std::string& id, const std::string& mensagem) {
  for (const auto& alerta : proc.Gerador.ListaDeAlertas)
    if (alerta.find("ID:" + id + "/") != std::string::npos && alerta.find(mensagem) != std::string::npos) return true;
  return false;
}

// Sets no path and no reader, so GerarXML has only these two texts to work from.
TProcNFe ProcDeTexto(const std::string& nfe, const std::string& protocolo) {
  TProcNFe proc;
  proc.Versao = "4.00";
  proc.XML_NFe = nfe;
  proc.XML_prot = protocolo;
  return proc;
}

// All four inputs must give the same bytes: one declaration, one nfeProc, then the NFe element and
// the protocol exactly as they were passed in.
TEST(ProcNFeTexto, SignedDocumentAndProtocolGiveTheAuthorisedDocument) {
  const std::string nfe = ElementoNFe(kChave);
  const std::string protocolo = Protocolo(kChave, "141240000000001");
  const std::string esperado = kDeclaracao + kAbreProc + nfe + protocolo + "</nfeProc>";
  // The element is cut out of whatever surrounds it: its own declaration, an enclosing nfeProc.
  const std::vector<std::string> entradas = {
      nfe,
      kDeclaracao + nfe,
      kDeclaracao + "\r\n" + nfe + "\r\n",
      esperado,
  };
  // The last entry is already an authorised document with this protocol. Its output must equal the
  // input, with neither a second nfeProc nor a second protNFe inside it.
  for (const auto& entrada : entradas) {
    TProcNFe proc = ProcDeTexto(entrada, protocolo);
    EXPECT_TRUE(proc.GerarXML()) << entrada;
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, esperado) << entrada;
    EXPECT_TRUE(proc.Gerador.ListaDeAlertas.empty()) << entrada;
  }
}

// XR04 marks a problem with the document, XR06 a protocol not given and XR07 keys that do not
// agree. A key absent from either side, as in the last two cases, counts as different instead of
// being let through.
TEST(ProcNFeTexto, NothingBuiltMeansFalseAndNoOutput) {
  const std::string nfe = kDeclaracao + ElementoNFe(kChave);
  const struct {
    const char* nome;
    std::string nfe;
    std::string protocolo;
    std::string id;
    std::string mensagem;
  } casos[] = {
      {"sem protocolo", nfe, "", "XR06", "Nenhum valor informado"},
      {"sem documento", "", Protocolo(kChave, "1"), "XR04", "Nenhum valor informado"},
      {"nfeProc sem NFe", "<nfeProc>sem documento</nfeProc>", Protocolo(kChave, "1"), "XR04",
       "Elemento NFe não encontrado"},
      {"protocolo de outra chave", nfe, Protocolo("41240611222333000181650010000000099000000099", "1"), "XR07",
       "Chave de acesso diferente da NF-e"},
      {"protocolo sem chave", nfe, "<protNFe><infProt><cStat>100</cStat></infProt></protNFe>", "XR07",
       "Chave de acesso diferente"},
      {"NF-e sem Id", kDeclaracao + "<NFe xmlns=\"x\"><infNFe versao=\"4.00\"></infNFe></NFe>", Protocolo(kChave, "1"),
       "XR07", "Chave de acesso diferente"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TProcNFe proc = ProcDeTexto(caso.nfe, caso.protocolo);
    // Text left from an earlier build. Without it the check for an empty output would pass even if
    // GerarXML never cleared the writer on failure.
    proc.Gerador.ArquivoFormatoXML = "nfeProc de outro documento";
    EXPECT_FALSE(proc.GerarXML()) << caso.id << " " << caso.mensagem;
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "") << caso.mensagem;
    EXPECT_TRUE(TemAlerta(proc, caso.id, caso.mensagem)) << caso.mensagem;
  }
}

TEST(ProcNFeTexto, AssignCopiesValuesNotTheWriter) {
  TProcNFe origem = ProcDeTexto(ElementoNFe(kChave), Protocolo(kChave, "1"));
  origem.nProt = "1";
  origem.dhRecbto = util::DateTime::Encode(2024, 6, 10, 10);
  origem.cStat = 100;
  // The source has to be built first: its writer then holds text, and the last check can show that
  // Assign left that text behind. ASSERT stops the test here because the check would prove nothing
  // otherwise.
  ASSERT_TRUE(origem.GerarXML());
  TProcNFe copia;
  copia.Assign(origem);
  EXPECT_EQ(copia.nProt, "1");
  EXPECT_EQ(copia.cStat, 100);
  EXPECT_EQ(copia.dhRecbto.Value(), origem.dhRecbto.Value());
  EXPECT_EQ(copia.XML_prot, origem.XML_prot);
  EXPECT_EQ(copia.Gerador.ArquivoFormatoXML, "");
}

// The files read as they are written: what text a file gives is the reading of the NF-e
// component's readers, tested with them; here the builder's use of that text is.
void LerArquivosComoSao(TProcNFe& proc) {
  // The two readers are separate settings: this one serves PathNFe, the other the receipt and
  // situation answers. Both are needed, since a file with no reader set raises an alert and
  // nothing is built.
  proc.documentFileReader = util::ReadTextFile;
  proc.answerFileReader = util::ReadTextFile;
}

// File mode over a temporary folder holding the signed document.
class ProcNFeArquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests compare literal offsets, so the detection mode is fixed here instead of being left
    // to the machine's own zone. The setting lives outside the fixture and outlasts it.
    ConfiguracaoFusoHorario().SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    proc_.Versao = "4.00";
    proc_.PathNFe = GravarNFe(kChave);
    LerArquivosComoSao(proc_);
  }
  // Puts the shared setting on tzSistema so that tests run later in the same program do not
  // inherit tzPCN.
  void TearDown() override { ConfiguracaoFusoHorario().SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema); }

  // The declaration and the line breaks around the element are deliberate: XML_NFe is expected to
  // keep the whole file text, while the built document holds the bare element. The key in the file
  // name keeps documents of different keys apart.
  std::string GravarNFe(const std::string& chave) {
    const std::string caminho = pasta_.File(chave + "-nfe.xml");
    util::WriteFileAtomic(caminho, kDeclaracao + "\n" + ElementoNFe(chave) + "\n");
    return caminho;
  }
  // Writing the same name again replaces the file, which SituationAnswer relies on when it reuses
  // situacao.xml in each pass.
  std::string Gravar(const std::string& nome, const std::string& texto) {
    util::WriteFileAtomic(pasta_.File(nome), texto);
    return pasta_.File(nome);
  }
  // Fills what is needed to build a protocol without an answer file. The key is left out on
  // purpose, since GerarXML takes it from the document.
  void CamposDoProtocolo(const std::string& nProt) {
    proc_.tpAmb = TpcnTipoAmbiente::taHomologacao;
    proc_.verAplic = "PR-v4.0.0";
    proc_.dhRecbto = util::DateTime::Encode(2024, 6, 10, 14, 30, 5);
    proc_.nProt = nProt;
    proc_.digVal = "q1w2e3=";
    proc_.cStat = 100;
    proc_.xMotivo = "Autorizado o uso da NF-e";
  }

  // GoogleTest makes a new fixture object for each test, so files, alerts and fields set by one
  // test are not seen by the next.
  testsupport::TempDir pasta_;
  TProcNFe proc_;
};

// With no answer path set, the protocol comes from the fields. The cases fix three rules: "ID" is
// put before the number in the Id attribute only when it is not already there, while nProt is
// written as given; version 2.00 writes the time without an offset; and the offset follows the
// state, so 14:30:05 ends in -03:00 for 41 and -04:00 for 13.
TEST_F(ProcNFeArquivo, ProtocolBuiltFromTheFields) {
  const struct {
    std::string chave;
    std::string versao;
    std::string nProt;
    std::string id;
    std::string dhRecbto;
  } casos[] = {
      {kChave, "4.00", "141240000000001", "ID141240000000001", "2024-06-10T14:30:05-03:00"},
      {kChave, "4.00", "ID141240000000001", "ID141240000000001", "2024-06-10T14:30:05-03:00"},
      {kChave, "2.00", "141240000000001", "ID141240000000001", "2024-06-10T14:30:05"},
      {"13240611222333000181650010000000011000000015", "4.00", "113240000000002", "ID113240000000002",
       "2024-06-10T14:30:05-04:00"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE("versao " + caso.versao + " nProt " + caso.nProt + " chave " + caso.chave);
    TProcNFe proc;
    LerArquivosComoSao(proc);
    proc.PathNFe = GravarNFe(caso.chave);
    proc.Versao = caso.versao;
    proc.tpAmb = TpcnTipoAmbiente::taHomologacao;
    proc.verAplic = "PR-v4.0.0";
    proc.dhRecbto = util::DateTime::Encode(2024, 6, 10, 14, 30, 5);
    proc.nProt = caso.nProt;
    proc.cStat = 100;
    proc.xMotivo = "Autorizado";
    ASSERT_TRUE(proc.GerarXML()) << caso.nProt;
    // The test never sets chNFe, so a match shows that GerarXML filled it from the document file.
    EXPECT_EQ(proc.chNFe, caso.chave);
    // digVal and xMsg were not set and must still appear as empty elements, and an unset cMsg is
    // written as 0. The version of the case goes into both protNFe and nfeProc.
    const std::string protocolo = "<protNFe versao=\"" + caso.versao + "\"><infProt Id=\"" + caso.id +
                                  "\"><tpAmb>2</tpAmb><verAplic>PR-v4.0.0</verAplic><chNFe>" + caso.chave +
                                  "</chNFe><dhRecbto>" + caso.dhRecbto + "</dhRecbto><nProt>" + caso.nProt +
                                  "</nProt><digVal></digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
                                  "<cMsg>0</cMsg><xMsg></xMsg></infProt></protNFe>";
    EXPECT_EQ(proc.XML_prot, protocolo);
    EXPECT_EQ(proc.XML_NFe, kDeclaracao + "\n" + ElementoNFe(caso.chave) + "\n");
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, kDeclaracao + "<nfeProc versao=\"" + caso.versao +
                                                  "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                                                  ElementoNFe(caso.chave) + protocolo + "</nfeProc>");
  }
}

// Field values can hold markup characters, and unescaped they would break the protocol XML. Both
// kinds of quote are escaped too, the apostrophe as the numeric reference &#39;.
TEST_F(ProcNFeArquivo, ServiceTextsAreEscaped) {
  CamposDoProtocolo("141240000000001");
  proc_.xMotivo = "Rejeicao: <cProd> & \"x\"";
  proc_.xMsg = "Msg 'a' & b";
  proc_.verAplic = "SVRS<1>";
  ASSERT_TRUE(proc_.GerarXML());
  EXPECT_NE(proc_.XML_prot.find("<xMotivo>Rejeicao: &lt;cProd&gt; &amp; &quot;x&quot;</xMotivo>"), std::string::npos);
  EXPECT_NE(proc_.XML_prot.find("<xMsg>Msg &#39;a&#39; &amp; b</xMsg>"), std::string::npos);
  EXPECT_NE(proc_.XML_prot.find("<verAplic>SVRS&lt;1&gt;</verAplic>"), std::string::npos);
}

// The build does not stop at the missing file. It reports the file under XR04 and goes on to the
// protocol fields, where XR01 is raised as well, the key being still empty.
TEST_F(ProcNFeArquivo, MissingDocumentFile) {
  proc_.PathNFe = pasta_.File("nao-existe.xml");
  CamposDoProtocolo("141240000000001");
  proc_.Gerador.ArquivoFormatoXML = "saida anterior";
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR04", "Arquivo não encontrado"));
  EXPECT_TRUE(TemAlerta(proc_, "XR01", "Nenhum valor informado"));
  EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, "");
  EXPECT_EQ(proc_.chNFe, "");
}

// The file can be read but has no infNFe, hence no key, and neither a protocol number nor an
// answer path is set. The alert is then the one for a missing answer file, and XML_prot stays
// empty instead of holding a half-filled protocol.
TEST_F(ProcNFeArquivo, NoKeyAndNoProtocolNumber) {
  proc_.PathNFe = Gravar("sem-id.xml", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"></NFe>");
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR06", "Arquivo não encontrado"));
  EXPECT_EQ(proc_.XML_prot, "");
}

// Unlike Protocolo, this leaves out the Id attribute, the date and the digest, so a receipt
// protocol must be found by chNFe or nProt alone. Either may be passed empty.
std::string ProtNFeDoRecibo(const std::string& chave, const std::string& nProt) {
  return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave + "</chNFe><nProt>" + nProt +
         "</nProt><cStat>100</cStat></infProt></protNFe>";
}

// Shares its first 33 digits with kChave, so a comparison of only the start of the key would
// wrongly accept it.
const std::string kOutraChave = "41240611222333000181650010000000099000000099";

// The wanted protocol comes last, so the search has to go past two others. The second has an empty
// nProt, and must not be taken just because proc_.nProt is unset as well.
TEST_F(ProcNFeArquivo, ReceiptAnswerTakesTheProtocolOfTheDocumentsKey) {
  const std::string terceiro = ProtNFeDoRecibo(kChave, "141240000000003");
  proc_.PathRetConsReciNFe =
      Gravar("recibo.xml", "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>\n" +
                               ProtNFeDoRecibo(kOutraChave, "141240000000001") + "\n" +
                               ProtNFeDoRecibo("41240611222333000181650010000000098000000098", "") + "\n" + terceiro +
                               "\n</retConsReciNFe>\n");
  ASSERT_TRUE(proc_.GerarXML());
  // The protocol is used exactly as it stands in the answer, without the line breaks around it,
  // and its number is copied into nProt.
  EXPECT_EQ(proc_.XML_prot, terceiro);
  EXPECT_EQ(proc_.nProt, "141240000000003");
  // The protocols skipped on the way leave no alerts once a match is found; the next test shows
  // that they stay when there is none.
  EXPECT_TRUE(proc_.Gerador.ListaDeAlertas.empty());
  EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, kDeclaracao + kAbreProc + ElementoNFe(kChave) + terceiro + "</nfeProc>");
}

TEST_F(ProcNFeArquivo, ReceiptAnswerWithoutTheDocumentsKey) {
  proc_.PathRetConsReciNFe =
      Gravar("recibo.xml", "<retConsReciNFe>" + ProtNFeDoRecibo(kOutraChave, "1") + ProtNFeDoRecibo(kOutraChave, "2") +
                               ProtNFeDoRecibo(kOutraChave, "3") + "</retConsReciNFe>");
  // A protocol number known before the call does not make another key's protocol acceptable.
  proc_.nProt = "141240000000003";
  EXPECT_FALSE(proc_.GerarXML());
  // Three protocols of another key leave three alerts.
  EXPECT_EQ(proc_.Gerador.ListaDeAlertas.size(), 3u);
  EXPECT_EQ(proc_.XML_prot, "");
  EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, "");
}

// The document is missing, so there is no key, and the receipt's one protocol has an empty chNFe
// and the number already set in proc_. Dropping the alerts of the search must not drop the earlier
// XR04, or the failure would have no explanation.
TEST_F(ProcNFeArquivo, ReceiptMatchKeepsAlertsRaisedBeforeTheSearch) {
  proc_.PathNFe = pasta_.File("nao-existe.xml");
  proc_.nProt = "141240000000001";
  proc_.PathRetConsReciNFe = Gravar("recibo.xml", ProtNFeDoRecibo("", "141240000000001"));
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR04", "Arquivo não encontrado"));
  EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, "");
}

TEST_F(ProcNFeArquivo, MissingAnswerFiles) {
  proc_.PathRetConsReciNFe = pasta_.File("recibo.xml");
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR06", "Arquivo não encontrado"));
  // Both kinds of answer raise XR06 with the same message, so only this word tells which file was
  // missing. It is in the first alert because the document itself was read without trouble.
  EXPECT_NE(proc_.Gerador.ListaDeAlertas[0].find("PROTOCOLO"), std::string::npos);

  // A new object is needed: setting the situation path on proc_ would leave both paths filled,
  // which is refused for a different reason.
  TProcNFe situacao;
  LerArquivosComoSao(situacao);
  situacao.PathNFe = proc_.PathNFe;
  situacao.PathRetConsSitNFe = pasta_.File("situacao.xml");
  EXPECT_FALSE(situacao.GerarXML());
  EXPECT_TRUE(TemAlerta(situacao, "XR06", "Arquivo não encontrado"));
  EXPECT_NE(situacao.Gerador.ListaDeAlertas[0].find("SITUAÇÃO"), std::string::npos);
}

// The receipt alone would be enough, as it holds a protocol for the document's key. The failure
// therefore comes from having both paths set, and neither answer is preferred over the other.
TEST_F(ProcNFeArquivo, BothAnswerPathsBuildNothing) {
  proc_.PathRetConsReciNFe = Gravar("recibo.xml", ProtNFeDoRecibo(kChave, "1"));
  proc_.PathRetConsSitNFe = Gravar("situacao.xml", "<retConsSitNFe/>");
  proc_.Gerador.ArquivoFormatoXML = "saida anterior";
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR06", "Nenhum valor informado"));
  EXPECT_EQ(proc_.Gerador.ArquivoFormatoXML, "");
}

// A file is read only by the reader set for it: without one, or when the reader refuses the
// file, nothing is built and the alert says why; a file the reader cannot read raises.
TEST_F(ProcNFeArquivo, FilesAreReadOnlyByTheirReaders) {
  // Stands for a reader that refuses the content. GerarXML must turn this exception type into an
  // alert that carries its text, under the id of the file concerned.
  const TProcNFe::XmlFileReader recusa = [](const std::string&) -> std::string {
    throw EZOViDFeException("XML da NF-e com elemento fora do namespace da NF-e: NFe");
  };
  const struct {
    const char* nome;
    // A pointer to member, so one loop can replace either reader.
    TProcNFe::XmlFileReader TProcNFe::*leitor;
    TProcNFe::XmlFileReader valor;
    std::string id;
    std::string mensagem;
  } casos[] = {
      {"documento sem leitor", &TProcNFe::documentFileReader, nullptr, "XR04", "Leitor do arquivo XML não informado"},
      {"resposta sem leitor", &TProcNFe::answerFileReader, nullptr, "XR06", "Leitor do arquivo XML não informado"},
      {"documento recusado", &TProcNFe::documentFileReader, recusa, "XR04", "fora do namespace da NF-e: NFe"},
      {"resposta recusada", &TProcNFe::answerFileReader, recusa, "XR06", "fora do namespace da NF-e: NFe"},
  };
  proc_.PathRetConsReciNFe = Gravar("recibo.xml", ProtNFeDoRecibo(kChave, "141240000000001"));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case starts from a copy with both readers working and changes just one, so the alert
    // can only come from that reader. proc_ itself stays intact for the check after the loop.
    TProcNFe proc = proc_;
    proc.*caso.leitor = caso.valor;
    proc.Gerador.ArquivoFormatoXML = "saida anterior";
    EXPECT_FALSE(proc.GerarXML());
    EXPECT_TRUE(TemAlerta(proc, caso.id, caso.mensagem));
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "");
  }

  // A plain std::runtime_error, unlike the refusal above, must leave GerarXML and reach the caller
  // instead of becoming an alert.
  proc_.answerFileReader = [](const std::string& caminho) -> std::string {
    throw std::runtime_error("Arquivo " + caminho + " ilegível");
  };
  EXPECT_THROW(proc_.GerarXML(), std::runtime_error);
}

// The status, reason and key stand at the level of the answer itself, apart from those inside
// grupos, so a test can make the two levels differ.
std::string RespostaSituacao(const std::string& cStat, const std::string& grupos, const std::string& chave = kChave) {
  return "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>PR-v4</verAplic><cStat>" + cStat +
         "</cStat><xMotivo>Resposta</xMotivo><cUF>41</cUF><chNFe>" + chave + "</chNFe>" + grupos + "</retConsSitNFe>";
}

// The protocol is put together from several places. Environment, application version, status and
// reason come from the answer; number and date come from protNFe for status 100 and from infCanc
// for 101 and 155. For 155 the output says 155 although infCanc says 101. The digest is present
// only in protNFe, so it is taken from there even for a cancelled document.
TEST_F(ProcNFeArquivo, SituationAnswer) {
  const std::string infProt = "<protNFe versao=\"4.00\"><infProt Id=\"ID141240000000001\"><tpAmb>2</tpAmb><chNFe>" +
                              kChave +
                              "</chNFe><dhRecbto>2024-06-10T10:00:00-03:00</dhRecbto><nProt>141240000000001</nProt>"
                              "<digVal>abc=</digVal><cStat>100</cStat></infProt></protNFe>";
  const std::string infCanc = "<retCancNFe versao=\"4.00\"><infCanc Id=\"ID141240000000009\"><tpAmb>2</tpAmb><chNFe>" +
                              kChave +
                              "</chNFe><dhRecbto>2024-06-11T09:00:00-03:00</dhRecbto><nProt>141240000000009</nProt>"
                              "<cStat>101</cStat></infCanc></retCancNFe>";
  const struct {
    std::string cStat;
    std::string nProt;
    std::string dhRecbto;
  } casos[] = {
      {"100", "141240000000001", "2024-06-10T10:00:00-03:00"},
      {"101", "141240000000009", "2024-06-11T09:00:00-03:00"},
      {"155", "141240000000009", "2024-06-11T09:00:00-03:00"},
  };
  for (const auto& caso : casos) {
    TProcNFe proc;
    LerArquivosComoSao(proc);
    proc.Versao = "4.00";
    proc.PathNFe = proc_.PathNFe;
    proc.PathRetConsSitNFe = Gravar("situacao.xml", RespostaSituacao(caso.cStat, infProt + infCanc));
    ASSERT_TRUE(proc.GerarXML()) << caso.cStat;
    // cMsg is empty here, whereas a protocol built from the fields writes 0.
    EXPECT_EQ(proc.XML_prot, "<protNFe versao=\"4.00\"><infProt Id=\"ID" + caso.nProt +
                                 "\"><tpAmb>2</tpAmb><verAplic>PR-v4</verAplic><chNFe>" + kChave +
                                 "</chNFe><dhRecbto>" + caso.dhRecbto + "</dhRecbto><nProt>" + caso.nProt +
                                 "</nProt><digVal>abc=</digVal><cStat>" + caso.cStat +
                                 "</cStat><xMotivo>Resposta</xMotivo><cMsg></cMsg><xMsg></xMsg></infProt></protNFe>")
        << caso.cStat;
  }
}

// No protocol group is passed, so the only key in the answer is its own chNFe, and that is the one
// that must be compared with the document's.
TEST_F(ProcNFeArquivo, SituationAnswerOfAnotherDocument) {
  proc_.PathRetConsSitNFe = Gravar("situacao.xml", RespostaSituacao("100", "", kOutraChave));
  EXPECT_FALSE(proc_.GerarXML());
  EXPECT_TRUE(TemAlerta(proc_, "XR07", "Chave de acesso diferente da NF-e"));
}

}  // namespace
}  // namespace pcn
