// The frame of the writer: access key and Id, outer elements, dest rule, QR-code group,
// signature skeleton and the authorised-document wrapper with its protocol.
#include <gtest/gtest.h>

#include "dfe/base/chave_acesso.h"
#include "dfe/layout/access_key_parts.h"
#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/schema_check.h"
#include "util/strings.h"

namespace pcn::testes {
namespace {

using Alertas = std::vector<std::string>;

// Key of the sample documents, piece by piece: state 35, year and month 2603, CNPJ 11222333000181,
// model 65, series 001, number 000001234, emission type 1, numeric code 12345678 and check digit
// 8, 44 digits in all. A change to one of those fields in the builders changes this text.
const std::string kChave = "35260311222333000181650010000012341123456788";

TEST_F(EscritorNFeTeste, ChaveIdEAlteracoesDoDocumento) {
  TNFe nfe = NFCeSemComprador();
  TNFeW escritor(nfe);
  EXPECT_TRUE(escritor.GerarXml());
  // GerarXml also writes to the document it is given: it stores the Id and the check digit there,
  // while a numeric code that is already set stays as it was.
  EXPECT_EQ(nfe.infNFe.ID, "NFe" + kChave);
  EXPECT_EQ(nfe.Ide.cDV, 8);
  EXPECT_EQ(nfe.Ide.cNF, 12345678);
  EXPECT_EQ(escritor.ObterNomeArquivo(), kChave + "-nfe.xml");
  EXPECT_TRUE(escritor.Gerador.ArquivoFormatoXML.starts_with(
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + kChave + "\"><ide>"));
  // Nothing stands between the payments and the end of the document, so neither the QR-code group
  // nor a signature was written.
  EXPECT_TRUE(escritor.Gerador.ArquivoFormatoXML.ends_with("</pag></infNFe></NFe>"));
}

TEST_F(EscritorNFeTeste, CodigoNumericoZeroSorteiaUmQueFicaNaChaveENoDocumento) {
  // Replaces the random draw with a constant, so the test gives the same result on each run.
  dfe::DefinirSorteioNumerico([](std::uint64_t) { return 4711; });
  TNFe nfe = NFCeSemComprador();
  nfe.Ide.cNF = 0;
  Gerar(nfe);
  // Restores the normal draw before the first ASSERT, which could leave the test early and let the
  // fixed draw reach other tests.
  dfe::DefinirSorteioNumerico(nullptr);
  ASSERT_NE(nfe.Ide.cNF, 0);
  EXPECT_EQ(CodigoNumericoDaChave(nfe.infNFe.ID), nfe.Ide.cNF);
  EXPECT_EQ(nfe.Ide.cDV, DigitoDaChave(nfe.infNFe.ID));
  EXPECT_EQ(nfe.Ide.cDV, nfe.infNFe.ID.back() - '0');
  // In the Id the numeric code starts at 38: 3 letters of "NFe" plus the 35 digits before it
  // (2+4+14+2+3+9+1). Taking it from there keeps the leading zeros that the integer field loses.
  EXPECT_TRUE(Contem(xml_, "<cNF>" + nfe.infNFe.ID.substr(38, 8) + "</cNF>"));
  EXPECT_TRUE(Contem(xml_, "<cDV>" + std::to_string(nfe.Ide.cDV) + "</cDV>"));
}

TEST_F(EscritorNFeTeste, ChaveDoDocumentoAvulsoUsaOCNPJDoOrgao) {
  TNFe nfe = NFCeSemComprador();
  nfe.Avulsa.CNPJ = "01027058000191";
  Gerar(nfe);
  // The CNPJ starts at 9, after "NFe", two digits of state and four of year and month. The
  // issuer's own CNPJ would stand here if the Avulsa group were empty.
  EXPECT_EQ(nfe.infNFe.ID.substr(9, 14), "01027058000191");
  EXPECT_TRUE(Contem(xml_, "</emit><avulsa><CNPJ>01027058000191</CNPJ>"));
}

struct CasoDest {
  const char* nome;
  int modelo;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string UF;
  bool escreveDest;
};

class RegraDoDest : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoDest> {};

// The group is left out only when the model is 65, both identifiers are empty and the state is not
// EX. The cases change one condition at a time, and the model 55 case shows that an NF-e keeps the
// group even when it is empty.
TEST_P(RegraDoDest, DestSoFaltaNaNFCeSemCompradorIdentificado) {
  const CasoDest& caso = GetParam();
  TNFe nfe = NFCeSemComprador();
  nfe.Ide.modelo = caso.modelo;
  nfe.Dest.CNPJCPF = caso.CNPJCPF;
  nfe.Dest.idEstrangeiro = caso.idEstrangeiro;
  nfe.Dest.EnderDest.UF = caso.UF;
  Gerar(nfe);
  EXPECT_EQ(Contem(xml_, "<dest>"), caso.escreveDest);
}

INSTANTIATE_TEST_SUITE_P(Casos, RegraDoDest,
                         ::testing::Values(CasoDest{"NFCeSemDocumento", 65, "", "", "SP", false},
                                           CasoDest{"NFCeComCPF", 65, kCPFComprador, "", "SP", true},
                                           CasoDest{"NFCeComIdEstrangeiro", 65, "", "AB123", "", true},
                                           CasoDest{"NFCeDoExterior", 65, "", "", "EX", true},
                                           CasoDest{"NFeSemDestinatario", 55, "", "", "", true}),
                         PeloNome());

TEST_F(EscritorNFeTeste, ProtocoloEmbrulhaEmNfeProc) {
  TNFe nfe = NFCeCartaoAutorizada();
  Gerar(nfe);
  EXPECT_TRUE(xml_.starts_with("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns="));
  // The whole tail is compared as one text, which pins the order of the protocol fields and the
  // -03:00 offset that comes from the pinned time zone.
  EXPECT_TRUE(
      xml_.ends_with("</Signature></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"
                     "<verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>" +
                     kChave +
                     "</chNFe>"
                     "<dhRecbto>2026-03-10T14:30:20-03:00</dhRecbto><nProt>135260000123456</nProt>"
                     "<digVal>q83vEjRWeJq83vEjRWeJq83vEjQ=</digVal><cStat>100</cStat>"
                     "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>"));
}

struct CasoMensagem {
  const char* nome;
  int cMsg;
  std::string xMsg;
  std::string esperado;
};

class MensagemDoProtocolo : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoMensagem> {};

// The two fields go together: with code 0 and no text neither is written, but one of them is
// enough to write both, the other one as 0 or as an empty element.
TEST_P(MensagemDoProtocolo, CMsgEXMsgSoComAlgumDeles) {
  TNFe nfe = NFCeCartaoAutorizada();
  nfe.procNFe.cMsg = GetParam().cMsg;
  nfe.procNFe.xMsg = GetParam().xMsg;
  Gerar(nfe);
  EXPECT_TRUE(xml_.ends_with("</xMotivo>" + GetParam().esperado + "</infProt></protNFe></nfeProc>")) << xml_;
}

INSTANTIATE_TEST_SUITE_P(Casos, MensagemDoProtocolo,
                         ::testing::Values(CasoMensagem{"Nenhuma", 0, "", ""},
                                           CasoMensagem{"SoCodigo", 5, "", "<cMsg>5</cMsg><xMsg></xMsg>"},
                                           CasoMensagem{"SoTexto", 0, "Aviso", "<cMsg>0</cMsg><xMsg>Aviso</xMsg>"}),
                         PeloNome());

// A SEFAZ text holding markup characters must not break the authorised document.
TEST_F(EscritorNFeTeste, TextosDoProtocoloSaoEscapados) {
  TNFe nfe = NFCeCartaoAutorizada();
  nfe.procNFe.xMotivo = "Autorizado <com ressalva> & observação";
  nfe.procNFe.xMsg = "A&B";
  nfe.procNFe.verAplic = "SP<1>";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<xMotivo>Autorizado &lt;com ressalva&gt; &amp; observação</xMotivo>"));
  EXPECT_TRUE(Contem(xml_, "<xMsg>A&amp;B</xMsg>"));
  EXPECT_TRUE(Contem(xml_, "<verAplic>SP&lt;1&gt;</verAplic>"));
  // Reads the result back as XML, which catches a stray markup character that the three searches
  // above do not look for.
  EXPECT_EQ(ErrosDeLeitura(xml_), Alertas());
}

// The offset depends on the document version: 2.00 writes the bare local time and 3.10 adds
// -03:00. The second run reuses the same document, so only the version differs.
TEST_F(EscritorNFeTeste, DataDoRecebimentoSemFusoAntesDe310) {
  TNFe nfe = NFCeCartaoAutorizada();
  nfe.infNFe.SetVersao(2.00);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<protNFe versao=\"2.00\">"));
  EXPECT_TRUE(Contem(xml_, "<dhRecbto>2026-03-10T14:30:20</dhRecbto>"));
  nfe.infNFe.SetVersao(3.10);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<dhRecbto>2026-03-10T14:30:20-03:00</dhRecbto>"));
}

struct CasoQRCode {
  const char* nome;
  std::string qrCode;
  std::string esperado;
  Alertas alertas;
};

const std::string kConsulta = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";

class GrupoInfNFeSupl : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoQRCode> {};

// An address holding the "?p=" parameter is written as it is, and others are wrapped in CDATA. In
// both forms the result must still read as valid XML.
TEST_P(GrupoInfNFeSupl, QRCodeEmCDATASalvoNoFormatoComP) {
  TNFe nfe = NFCeComCPF();
  nfe.infNFeSupl.qrCode = GetParam().qrCode;
  nfe.infNFeSupl.urlChave = kConsulta;
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "infNFeSupl"), "<infNFeSupl><qrCode>" + GetParam().esperado + "</qrCode><urlChave>" +
                                              kConsulta + "</urlChave></infNFeSupl>");
  EXPECT_EQ(alertas_, GetParam().alertas);
  EXPECT_EQ(ErrosDeLeitura(xml_), Alertas());

  // The group written alone, for a document signed before its QR data, is the same text.
  TNFeW escritor(nfe);
  // This second writer needs the same alert form that Gerar sets on its own, or the two alert
  // lists could not be compared.
  escritor.Gerador.Opcoes.FormatoAlerta = "%ID%/%TAG% - %MSG%";
  // The return value is true only when no alert was raised, so the short address has to give false
  // even though its text is still written.
  EXPECT_EQ(escritor.GerarXmlInfNFeSupl(), GetParam().alertas.empty());
  EXPECT_EQ(escritor.Gerador.ArquivoFormatoXML, Elemento(xml_, "infNFeSupl"));
  EXPECT_EQ(escritor.Gerador.ListaDeAlertas, GetParam().alertas);
}

// The 12 characters of the CDATA wrapper count towards the 100-character minimum.
const std::string k95(95, 'a');
// The wrapper is 9 characters before and 3 after: 88 + 12 = 100 just reaches the minimum, while 87
// + 12 = 99 falls short and raises the alert.
const std::string k88(88, 'a');
const std::string k87(87, 'a');
const std::string kComP = "https://nfce.fazenda.sp.gov.br/qrcode?p=" + kChave + "|2|2|1|" + std::string(40, 'F');

INSTANTIATE_TEST_SUITE_P(
    Casos, GrupoInfNFeSupl,
    ::testing::Values(CasoQRCode{"ComP", kComP, kComP, {}}, CasoQRCode{"SemP", k95, "<![CDATA[" + k95 + "]]>", {}},
                      CasoQRCode{"SemPNoLimite", k88, "<![CDATA[" + k88 + "]]>", {}},
                      CasoQRCode{"SemPCurto",
                                 k87,
                                 "<![CDATA[" + k87 + "]]>",
                                 {"ZX02/qrCode - Tamanho menor que o mínimo permitido [<![CDATA[" + k87 + "]]>]"}}),
    PeloNome());

// The consultation address alone does not bring the group in; the QR code decides.
TEST_F(EscritorNFeTeste, SemQRCodeNaoHaInfNFeSupl) {
  TNFe nfe = NFCeComCPF();
  nfe.infNFeSupl.urlChave = kConsulta;
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "infNFeSupl"));
}

struct CasoAssinatura {
  const char* nome;
  TpcnTagAssinatura opcao;
  bool assinada;
  bool escreve;
};

class EsqueletoDaAssinatura : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoAssinatura> {};

// Signed here means that the three signature values are filled in. taNunca and taSempre ignore
// them, while the two conditional options are opposites: one writes the group only when they are
// present, the other only when they are absent.
TEST_P(EsqueletoDaAssinatura, EscritoConformeAOpcao) {
  TNFe nfe = NFCeComCPF();
  if (GetParam().assinada) {
    nfe.signature.DigestValue = "ZGlnZXN0";
    nfe.signature.SignatureValue = "c2lnbmF0dXJl";
    nfe.signature.X509Certificate = "Y2VydA==";
  }
  Gerar(nfe, GetParam().opcao);
  EXPECT_EQ(Contem(xml_, "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), GetParam().escreve);
  if (GetParam().escreve) {
    // Writing the skeleton also sets the URI in the document: "#" plus the Id of infNFe, the
    // element the signature refers to.
    EXPECT_EQ(nfe.signature.URI, "#NFe" + kChave);
    EXPECT_TRUE(Contem(xml_, "<Reference URI=\"#NFe" + kChave + "\">"));
    EXPECT_TRUE(xml_.ends_with("</Signature></NFe>"));
    // In an unsigned document the group is written without this value, so its presence has to
    // follow the signed flag.
    EXPECT_EQ(Contem(xml_, "<DigestValue>ZGlnZXN0</DigestValue>"), GetParam().assinada);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EsqueletoDaAssinatura,
    ::testing::Values(
        CasoAssinatura{"NuncaAssinada", TpcnTagAssinatura::taNunca, true, false},
        CasoAssinatura{"SempreSemValores", TpcnTagAssinatura::taSempre, false, true},
        CasoAssinatura{"SeAssinadaSemValores", TpcnTagAssinatura::taSomenteSeAssinada, false, false},
        CasoAssinatura{"SeAssinadaComValores", TpcnTagAssinatura::taSomenteSeAssinada, true, true},
        CasoAssinatura{"ParaNaoAssinadaSemValores", TpcnTagAssinatura::taSomenteParaNaoAssinada, false, true},
        CasoAssinatura{"ParaNaoAssinadaComValores", TpcnTagAssinatura::taSomenteParaNaoAssinada, true, false}),
    PeloNome());

// The closing of nfeProc never matches its opening (which carries attributes) in the field
// writer's group path, so each run starts the path afresh: alerts do not grow run after run.
TEST_F(EscritorNFeTeste, CadaGeracaoComecaDoZero) {
  TNFe nfe = NFCeComDadosRuins();
  // The protocol number brings in the nfeProc wrapper, and the bad data supplies alerts to compare
  // between the runs.
  nfe.procNFe.nProt = "135260000123456";
  TNFeW escritor(nfe);
  // With indentation on, group levels left over from the first run could also show up as a
  // difference in the text.
  escritor.Gerador.Opcoes.IdentarXML = true;
  escritor.GerarXml();
  // Copies are taken because the second run on the same writer replaces both the output and the
  // alerts.
  const std::string primeira = escritor.Gerador.ArquivoFormatoXML;
  const Alertas alertas = escritor.Gerador.ListaDeAlertas;
  EXPECT_FALSE(escritor.GerarXml());
  EXPECT_EQ(escritor.Gerador.ArquivoFormatoXML, primeira);
  EXPECT_EQ(escritor.Gerador.ListaDeAlertas, alertas);
}

}  // namespace
}  // namespace pcn::testes
