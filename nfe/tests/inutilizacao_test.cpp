// The voiding of unused numbers: the request against the official schemas once signed, its
// answer, and a stored voiding read back from a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/inut_nfe.h"
#include "respostas_teste.h"
#include "testsupport/temp_dir.h"
#include "util/cp1252.h"
#include "util/files.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using teste::Alertas;
using teste::Momento;

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

// Numbers 10 to 12 of series 1 of the NFC-e, 2023, as the checkout fills the request.
TinutNFe Inutilizacao(int cUF, const std::string& documento) {
  TinutNFe inut;
  inut.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  inut.cUF = cUF;
  // Given with four digits on purpose: GerarXML rewrites this field to 23, as the first test
  // checks.
  inut.ano = 2023;
  inut.CNPJ = documento;
  inut.modelo = 65;
  inut.serie = 1;
  inut.nNFIni = 10;
  inut.nNFFin = 12;
  // Long enough to be accepted, with its 26 characters; the bad-data test swaps in "Falha", which
  // is refused as too short.
  inut.xJust = "Falha no sistema ao emitir";
  inut.Versao = "4.00";
  return inut;
}

// Reads the text GerarXML left in the writer, so GerarXML must have run on this object first. The
// XML declaration is taken off because ProcInutNFe places the result inside another root element,
// where a declaration would make the document malformed.
std::string Assinada(const TinutNFe& inut) {
  return util::RetirarDeclaracaoXML(teste::Seguranca().Assinar(inut.Gerador.ArquivoFormatoXML, "inutNFe", "infInut"),
                                    false);
}

// A stored voiding: the signed request followed by its answer.
std::string ProcInutNFe(const std::string& pedidoAssinado, const std::string& resposta) {
  return "<ProcInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + pedidoAssinado + resposta +
         "</ProcInutNFe>";
}

// The Id is "ID" and then fixed-width fields: state 41, year 23, the 14 digits of the CNPJ, model
// 65, series 001, first number 000000010 and last number 000000012. That makes 2+2+2+14+2+3+9+9 =
// 43 characters. The CNPJ is given with its punctuation to show that only the digits reach the Id
// and the XML.
TEST(InutNFeTest, RequestCarriesItsIdAndTheYearInTwoDigits) {
  TinutNFe inut = Inutilizacao(41, "11.222.333/0001-81");
  EXPECT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
  EXPECT_EQ(inut.ID, "ID41231122233300018165001000000010000000012");
  EXPECT_EQ(inut.ID.size(), 43u);
  // Generating changes the request itself: the 2023 given above is now 23.
  EXPECT_EQ(inut.ano, 23);
  EXPECT_EQ(inut.Gerador.ArquivoFormatoXML,
            "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<infInut Id=\"ID41231122233300018165001000000010000000012\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
            "<cUF>41</cUF><ano>23</ano><CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni>"
            "<nNFFin>12</nNFFin><xJust>Falha no sistema ao emitir</xJust></infInut></inutNFe>");
  // The file name is the Id without its "ID" prefix, plus a suffix.
  EXPECT_EQ(inut.ObterNomeArquivo(), "41231122233300018165001000000010000000012-ped-inu.xml");

  // Generating again keeps the year, and so the Id.
  EXPECT_TRUE(inut.GerarXML());
  // This second run starts from 23 instead of 2023, so the shortening to two digits must leave a
  // short year alone.
  EXPECT_EQ(inut.ID, "ID41231122233300018165001000000010000000012");
}

TEST(InutNFeTest, SignedRequestIsValid) {
  struct Caso {
    std::string nome;
    int cUF;
    std::string documento;
    std::string schema;
  };
  // An issuer with a CPF is tried in state 51 only, and against a schema of its own.
  for (const Caso& caso : std::vector<Caso>{{"CNPJ", 35, teste::kCNPJ, "inutNFe_v4.00.xsd"},
                                            {"CPF em MT", 51, teste::kCPF, "MT_inutNFe_v4.00.xsd"}}) {
    SCOPED_TRACE(caso.nome);
    TinutNFe inut = Inutilizacao(caso.cUF, caso.documento);
    ASSERT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
    // The unsigned text has to fail first; otherwise the check below would not show that the
    // signature is what completes the request.
    EXPECT_NE(teste::ErroDeSchema(inut.Gerador.ArquivoFormatoXML, caso.schema), "") << "the layout requires it signed";
    EXPECT_EQ(teste::ErroDeSchema(Assinada(inut), caso.schema), "") << Assinada(inut);
  }
}

// A CPF has 11 digits where the Id reserves 14, so three zeros go before it: 51, 23, 000 and then
// the CPF. The Id keeps its 43 characters.
TEST(InutNFeTest, IssuerWithACPFInStateMTWritesTheCPFAndFillsTheId) {
  TinutNFe inut = Inutilizacao(51, teste::kCPF);
  EXPECT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
  EXPECT_EQ(inut.ID, std::string("ID5123000") + teste::kCPF + "65001000000010000000012");
  // The padding belongs to the Id alone; the CPF element carries the bare 11 digits.
  EXPECT_TRUE(Contem(inut.Gerador.ArquivoFormatoXML, "<ano>23</ano><CPF>52998224725</CPF><mod>65</mod>"));

  // Elsewhere an 11-digit document is a CNPJ that is too short.
  TinutNFe foraDeMT = Inutilizacao(35, teste::kCPF);
  // With no zeros put in front, the Id would come to 40 characters instead of 43. The alert is
  // therefore about the Id, while the short number is still written in the CNPJ element.
  EXPECT_FALSE(foraDeMT.GerarXML());
  EXPECT_TRUE(Contem(foraDeMT.Gerador.ArquivoFormatoXML, "<CNPJ>52998224725</CNPJ>"));
  EXPECT_TRUE(Contem(Alertas(foraDeMT.Gerador), "ID de inutilização inválido"));
}

TEST(InutNFeTest, BadDataIsWrittenWithItsAlert) {
  struct Caso {
    std::string nome;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*alterar)(TinutNFe&);
    std::string alerta;
  };
  // Each case spoils one field of a good request. The last number 9 falls below the first, 10; the
  // CNPJ ending in 82 has a wrong check digit, since 81 is the right ending; and the short CNPJ
  // has 13 digits, which shows up as an invalid Id.
  const std::vector<Caso> casos = {
      {"numero final menor", [](TinutNFe& i) { i.nNFFin = 9; }, "O numero final não pode ser menor que o inicial"},
      {"estado inexistente", [](TinutNFe& i) { i.cUF = 99; },
       "ID:DP07/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido"},
      {"CNPJ com digito errado", [](TinutNFe& i) { i.CNPJ = "11222333000182"; },
       "ID:DP09/CNPJ(CNPJ(MF)) - Conteúdo inválido"},
      {"CNPJ curto", [](TinutNFe& i) { i.CNPJ = "1122233300018"; }, "ID de inutilização inválido"},
      {"justificativa curta", [](TinutNFe& i) { i.xJust = "Falha"; }, "Tamanho menor que o mínimo permitido"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Made anew for each case, so that an alert can only come from the change under test.
    TinutNFe inut = Inutilizacao(35, teste::kCNPJ);
    caso.alterar(inut);
    EXPECT_FALSE(inut.GerarXML());
    EXPECT_TRUE(Contem(Alertas(inut.Gerador), caso.alerta)) << Alertas(inut.Gerador);
    // A fault does not stop the writing: the document is complete even when GerarXML returns
    // false. Callers must go by the return value, not by whether there is text.
    EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.ends_with("</infInut></inutNFe>"));
  }
}

TEST(InutNFeTest, JustificationLinesBecomeOneEscapedLine) {
  TinutNFe inut = Inutilizacao(35, teste::kCNPJ);
  // Both kinds of line break become one semicolon, the double space shrinks to a single one, and
  // the ampersand is escaped as an entity.
  inut.xJust = "Falha no sistema\r\nNumeros  pulados & perdidos\nSem emissao";
  EXPECT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
  EXPECT_TRUE(Contem(inut.Gerador.ArquivoFormatoXML,
                     "<xJust>Falha no sistema;Numeros pulados &amp; perdidos;Sem emissao</xJust>"))
      << inut.Gerador.ArquivoFormatoXML;
}

TEST(InutNFeTest, SignatureIsWrittenAfterTheDataWhenItHasAReference) {
  TinutNFe inut = Inutilizacao(35, teste::kCNPJ);
  // The reference is "#" and the Id of this request. With a URI present GerarXML writes the
  // signature group itself; the digest is a dummy word, so the result is compared as text and not
  // validated.
  inut.signature.URI = "#ID35231122233300018165001000000010000000012";
  inut.signature.DigestValue = "digest";
  EXPECT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
  const std::string& xml = inut.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(Contem(xml, "</infInut><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")) << xml;
  EXPECT_TRUE(Contem(xml, "<Reference URI=\"#ID35231122233300018165001000000010000000012\">")) << xml;
  EXPECT_TRUE(xml.ends_with("</Signature></inutNFe>"));
}

TEST(RetInutNFeTest, AnswerGivesItsFieldsButNoIdOrJustification) {
  const std::string resposta = teste::RetInutNFe(102, 35, "<CNPJ>11222333000181</CNPJ>");
  // Checked first, so that a failure further down points to the reader and not to a malformed
  // answer.
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retInutNFe_v4.00.xsd"), "");
  TRetInutNFe leitor;
  EXPECT_TRUE(teste::Ler(leitor, &TRetInutNFe::LerXml, resposta));
  EXPECT_EQ(leitor.versao, "4.00");
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(leitor.cStat, 102);
  EXPECT_EQ(leitor.xMotivo, "Inutilizacao de numero homologado");
  EXPECT_EQ(leitor.cUF, 35);
  EXPECT_EQ(leitor.ano, 23);
  EXPECT_EQ(leitor.CNPJ, teste::kCNPJ);
  EXPECT_EQ(leitor.Modelo, 65);
  EXPECT_EQ(leitor.Serie, 1);
  EXPECT_EQ(leitor.nNFIni, 10);
  EXPECT_EQ(leitor.nNFFin, 12);
  EXPECT_EQ(Momento(leitor.dhRecbto), "2024-05-10 14:00:00");
  EXPECT_EQ(leitor.nProt, "354240000000001");
  // These two belong to the request, and an answer read alone has no request beside it. The reader
  // fills them when it is given a stored voiding, as a later test shows.
  EXPECT_EQ(leitor.Id, "");
  EXPECT_EQ(leitor.xJust, "");
}

TEST(RetInutNFeTest, IssuerDocumentIsTheCPFOnlyInStateMT) {
  struct Caso {
    int cUF;
    std::string documento;
    std::string lido;
  };
  // In state 51 either element is accepted. In state 35 a CPF element is passed over: the field
  // stays empty, yet the reading still returns true, so an empty CNPJ is not reported as a
  // failure.
  for (const Caso& caso : std::vector<Caso>{{51, "<CPF>52998224725</CPF>", teste::kCPF},
                                            {51, "<CNPJ>11222333000181</CNPJ>", teste::kCNPJ},
                                            {35, "<CPF>52998224725</CPF>", ""}}) {
    SCOPED_TRACE(std::to_string(caso.cUF) + caso.documento);
    TRetInutNFe leitor;
    EXPECT_TRUE(teste::Ler(leitor, &TRetInutNFe::LerXml, teste::RetInutNFe(102, caso.cUF, caso.documento)));
    EXPECT_EQ(leitor.CNPJ, caso.lido);
  }
}

TEST(RetInutNFeTest, MissingGroupsOrBadDate) {
  TRetInutNFe semGrupo;
  // An answer of another service lacks the group this reader looks for, so it returns false and
  // leaves the status at 0.
  EXPECT_FALSE(teste::Ler(semGrupo, &TRetInutNFe::LerXml, teste::RetConsStatServ("")));
  EXPECT_EQ(semGrupo.cStat, 0);

  std::string resposta = teste::RetInutNFe(102, 35, "<CNPJ>11222333000181</CNPJ>");
  // Hour 25 does not exist. Nine characters are replaced by nine, and the rest of the answer stays
  // as it was.
  resposta.replace(resposta.find("T14:00:00"), 9, "T25:00:00");
  TRetInutNFe dataRuim;
  // False does not mean nothing was read: the status and the numbers are filled in despite the bad
  // date.
  EXPECT_FALSE(teste::Ler(dataRuim, &TRetInutNFe::LerXml, resposta));
  EXPECT_EQ(dataRuim.cStat, 102);
  EXPECT_EQ(dataRuim.nNFFin, 12);
}

// Prepares one signed request and the stored voiding made from it, for the tests to write, alter
// or read in part. GoogleTest builds a new fixture object for each test, so changes made by one do
// not reach the next.
class VoidingStoredTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TinutNFe inut = Inutilizacao(35, teste::kCNPJ);
    // The accents are there to be lost: generating writes "numeração" as "numeracao", the form
    // ConferirLida expects.
    inut.xJust = "Falha no sistema ao emitir a nota de numeração";
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise work on
    // empty strings.
    ASSERT_TRUE(inut.GerarXML()) << Alertas(inut.Gerador);
    pedido_ = Assinada(inut);
    guardada_ = ProcInutNFe(pedido_, teste::RetInutNFe(102, 35, "<CNPJ>11222333000181</CNPJ>"));
  }

  // Checks what a stored voiding gives back.
  static void ConferirLida(const TinutNFe& lida) {
    EXPECT_EQ(lida.ID, "ID35231122233300018165001000000010000000012");
    EXPECT_EQ(lida.Versao, "4.00");
    EXPECT_EQ(lida.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(lida.cUF, 35);
    EXPECT_EQ(lida.ano, 23);
    EXPECT_EQ(lida.CNPJ, teste::kCNPJ);
    EXPECT_EQ(lida.modelo, 65);
    EXPECT_EQ(lida.serie, 1);
    EXPECT_EQ(lida.nNFIni, 10);
    EXPECT_EQ(lida.nNFFin, 12);
    EXPECT_EQ(lida.xJust, "Falha no sistema ao emitir a nota de numeracao");
    EXPECT_EQ(lida.signature.URI, "#ID35231122233300018165001000000010000000012");
    // 28 characters is the Base64 length of a 20-byte digest: seven groups of four.
    EXPECT_EQ(lida.signature.DigestValue.size(), 28u);
    EXPECT_FALSE(lida.signature.SignatureValue.empty());
    EXPECT_FALSE(lida.signature.X509Certificate.empty());
    // The Id and the justification of the answer come from the request stored beside it.
    EXPECT_EQ(lida.RetInutNFe.Id, "ID35231122233300018165001000000010000000012");
    EXPECT_EQ(lida.RetInutNFe.cStat, 102);
    EXPECT_EQ(lida.RetInutNFe.nProt, "354240000000001");
    EXPECT_EQ(lida.RetInutNFe.xJust, "Falha no sistema ao emitir a nota de numeracao");
    EXPECT_EQ(Momento(lida.RetInutNFe.dhRecbto), "2024-05-10 14:00:00");
    // Left empty on this path, although the same field gives "4.00" when the answer is read alone.
    EXPECT_EQ(lida.RetInutNFe.versao, "");
  }

  // Kept apart from the stored voiding for the test that reads a request with no answer.
  std::string pedido_;
  std::string guardada_;
  testsupport::TempDir pasta_;
};

TEST_F(VoidingStoredTest, StoredVoidingIsValidAndReadsBackFromAFile) {
  ASSERT_EQ(teste::ErroDeSchema(guardada_, "procInutNFe_v4.00.xsd"), "") << guardada_;
  util::WriteFileAtomic(pasta_.File("inu.xml"), guardada_);
  TinutNFe lida;
  EXPECT_TRUE(lida.LerXML(pasta_.File("inu.xml")));
  ConferirLida(lida);
  // The text is kept exactly as it was in the file.
  EXPECT_EQ(lida.XML, guardada_);
}

// A stored voiding is read in the encoding it declares; Windows-1252 bytes it does not declare
// are not guessed at.
TEST_F(VoidingStoredTest, AFileInWindows1252ReadsTheSameWhenItSaysSo) {
  std::string guardada = guardada_;
  // Puts back the accents that generating removed, as plain ASCII would read the same in both
  // encodings. The edit comes after signing, so the digest no longer fits the text; only the
  // decoding is tested here.
  guardada.replace(guardada.find("numeracao"), 9, "numeração");
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
  util::WriteFileAtomic(pasta_.File("inu.xml"), declaracao + util::Utf8ToCp1252(guardada));
  TinutNFe lida;
  EXPECT_TRUE(lida.LerXML(pasta_.File("inu.xml")));
  EXPECT_EQ(lida.xJust, "Falha no sistema ao emitir a nota de numeração");
  // What is kept is already converted: UTF-8 text under a UTF-8 declaration, in place of the
  // Windows-1252 one.
  EXPECT_EQ(lida.XML, std::string(util::kDeclaracaoUTF8) + guardada);

  // The same bytes with no declaration count as UTF-8, the XML default. There "ç", byte E7, would
  // need a continuation byte after it but is followed by E3, the "ã", so the reading fails.
  util::WriteFileAtomic(pasta_.File("inu.xml"), util::Utf8ToCp1252(guardada));
  TinutNFe semDeclaracao;
  EXPECT_FALSE(semDeclaracao.LerXML(pasta_.File("inu.xml")));
  EXPECT_EQ(semDeclaracao.xJust, "");
}

TEST_F(VoidingStoredTest, AnswerReaderTakesTheIdAndJustificationFromTheRequest) {
  TRetInutNFe leitor;
  // The same reader that left both fields empty for a lone answer now finds them in the request
  // half, while the status and the application version come from the answer half.
  EXPECT_TRUE(teste::Ler(leitor, &TRetInutNFe::LerXml, guardada_));
  EXPECT_EQ(leitor.Id, "ID35231122233300018165001000000010000000012");
  EXPECT_EQ(leitor.xJust, "Falha no sistema ao emitir a nota de numeracao");
  EXPECT_EQ(leitor.cStat, 102);
  EXPECT_EQ(leitor.verAplic, "SP_NFE_PL009_V4");
}

TEST_F(VoidingStoredTest, RequestWithoutAnswerReadsItsFieldsAndFails) {
  TinutNFe lida;
  EXPECT_FALSE(lida.LerXMLFromString("<foo/>"));
  EXPECT_EQ(lida.ID, "");

  // The request alone: its infInut stands for the answer, which then has no status.
  EXPECT_TRUE(lida.LerXMLFromString(pedido_));
  EXPECT_EQ(lida.ID, "ID35231122233300018165001000000010000000012");
  EXPECT_EQ(lida.RetInutNFe.cStat, 0);
  EXPECT_EQ(lida.RetInutNFe.nNFFin, 12);

  // A file that is not there throws, unlike bad content, which returns false.
  EXPECT_THROW(lida.LerXML(pasta_.File("ausente.xml")), std::runtime_error);
}

}  // namespace
}  // namespace nfe
