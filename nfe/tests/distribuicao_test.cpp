// The distribution service's request and its answer, whose docZip entries are decoded,
// decompressed and read, against the official schemas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compactacao_teste.h"
#include "dfe/base/byte_encoding.h"
#include "dfe/base/dfe_exception.h"
#include "mensagens_teste.h"
#include "nfe/dist_dfe_int.h"
#include "nfe/doc_zip_content.h"
#include "nfe/ret_dist_dfe_int.h"
#include "respostas_teste.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using pcn::TSituacaoDFe;
using teste::Alertas;
using teste::DocZip;
using teste::kChaveA;
using teste::Momento;

// A whole attribute, name and quotes included, because it goes into the opening tag of the request
// as it is.
constexpr const char* kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// A request as the NF-e service takes it. The arguments are the layout version, the namespace
// attribute, the wrapper element, the group and the tag of a query by key, and whether the
// author's state is written. The query is left empty for the test to fill in.
TDistDFeInt Pedido() {
  TDistDFeInt pedido("1.01", kNamespace, "nfeDadosMsg", "consChNFe", "chNFe", true);
  pedido.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  pedido.cUFAutor = 35;
  pedido.CNPJCPF = teste::kCNPJ;
  return pedido;
}

// The request without its wrapper, as its schema validates it.
std::string SemEnvelope(const std::string& xml) {
  // Searches without the closing bracket, as the opening tag goes on with its attributes.
  const std::size_t inicio = xml.find("<distDFeInt");
  const std::size_t fim = xml.find("</distDFeInt>");
  // 13 is the length of "</distDFeInt>", so the closing tag is kept. When either tag is missing
  // the result is empty, which fails the schema check; substr would throw on a position past the
  // end.
  return inicio == std::string::npos || fim == std::string::npos ? "" : xml.substr(inicio, fim + 13 - inicio);
}

// One query goes out even when several fields are filled: NSU first, then the key, then ultNSU.
TEST(DistDFeIntTest, OneQueryIsWrittenByPrecedence) {
  struct Caso {
    std::string nome, NSU, Chave, ultNSU, consulta;
  };
  // The first case fills all three fields and only the NSU is written. Numbers are trimmed and
  // padded with zeros to fifteen digits, so " 5 " becomes 000000000000005. A text that is not a
  // number, "12a", becomes fifteen zeros and still counts as a query by NSU. Fifteen digits pass
  // unchanged.
  const std::vector<Caso> casos = {
      {"NSU", "123", kChaveA, "5", "<consNSU><NSU>000000000000123</NSU></consNSU>"},
      {"chave", "", kChaveA, "5", std::string("<consChNFe><chNFe>") + kChaveA + "</chNFe></consChNFe>"},
      {"ultimo NSU", "", "", " 5 ", "<distNSU><ultNSU>000000000000005</ultNSU></distNSU>"},
      {"NSU que nao e numero", "12a", "", "", "<consNSU><NSU>000000000000000</NSU></consNSU>"},
      {"NSU de 15 digitos", "123456789012345", "", "", "<consNSU><NSU>123456789012345</NSU></consNSU>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TDistDFeInt pedido = Pedido();
    pedido.NSU = caso.NSU;
    pedido.Chave = caso.Chave;
    pedido.ultNSU = caso.ultNSU;
    EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
    // Refers to the text held by this request's generator, so it is valid only while pedido
    // exists.
    const std::string& xml = pedido.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xml,
              "<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
              "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ>" +
                  caso.consulta + "</distDFeInt></nfeDadosMsg>");
    // The schema describes distDFeInt and not the wrapper, which is cut off first.
    EXPECT_EQ(teste::ErroDeSchema(SemEnvelope(xml), "distDFeInt_v1.01.xsd"), "");
  }
}

TEST(DistDFeIntTest, AuthorWithACPFWithoutStateOrWrapper) {
  // The empty wrapper name leaves distDFeInt as the root, and the final false leaves cUFAutor out
  // even though it is set below.
  TDistDFeInt pedido("1.01", kNamespace, "", "consChNFe", "chNFe", false);
  pedido.cUFAutor = 35;
  // The eleven digits of a CPF select the CPF tag in place of CNPJ.
  pedido.CNPJCPF = teste::kCPF;
  EXPECT_TRUE(pedido.GerarXML()) << Alertas(pedido.Gerador);
  // With no environment set, tpAmb goes out as 1. With no query field filled, the request falls
  // back to distNSU with fifteen zeros.
  EXPECT_EQ(pedido.Gerador.ArquivoFormatoXML,
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb>"
            "<CPF>52998224725</CPF><distNSU><ultNSU>000000000000000</ultNSU></distNSU></distDFeInt>");
  EXPECT_EQ(teste::ErroDeSchema(pedido.Gerador.ArquivoFormatoXML, "distDFeInt_v1.01.xsd"), "");
}

TEST(DistDFeIntTest, KeyThatFailsItsCheckGoesOutWithAnAlert) {
  TDistDFeInt pedido = Pedido();
  std::string chave = kChaveA;
  // The last digit of an access key is its check digit, so this spoils the key while keeping its
  // length. It works as long as kChaveA does not itself end in 0.
  chave.back() = '0';
  pedido.Chave = chave;
  EXPECT_FALSE(pedido.GerarXML());
  // A failed check makes GerarXML return false and adds an alert, yet the text is still generated
  // with the key as given. Callers have to look at the result before sending.
  EXPECT_NE(pedido.Gerador.ArquivoFormatoXML.find("<chNFe>" + chave + "</chNFe>"), std::string::npos);
  EXPECT_NE(Alertas(pedido.Gerador).find("ID:A12/chNFe(Chave do DFe) - Chave do DFe inválida."), std::string::npos)
      << Alertas(pedido.Gerador);
}

TEST(DistDFeIntTest, FileIsNamedByTheTime) {
  // Holds the clock at 09:08:07 while it is in scope, so it has to be created before the name is
  // asked for. The name starts with that moment as 20240510090807.
  teste::RelogioFixo relogio(util::DateTime::Encode(2024, 5, 10, 9, 8, 7));
  EXPECT_EQ(Pedido().ObterNomeArquivo(), "20240510090807-con-dist-dfe.xml");
}

// Every field of a summary in one line: key, issuer, name, IE, issue, type, total, digest,
// receipt, protocol and situation.
std::string Campos(const TresDFe& resumo) {
  // One string lets a single comparison cover eleven fields and show them all when it fails. The
  // total is written with two decimals and the situation as the number of its enumerator.
  return resumo.chDFe + "|" + resumo.CNPJCPF + "|" + resumo.xNome + "|" + resumo.IE + "|" + Momento(resumo.dhEmi) +
         "|" + pcn::TipoNFeParaTexto(resumo.tpNF) + "|" + resumo.vNF.ToString(2) + "|" + resumo.digVal + "|" +
         Momento(resumo.dhRecbto) + "|" + resumo.nProt + "|" + std::to_string(static_cast<int>(resumo.cSitDFe));
}

// The documents of a distribution answer, each compressed in its own way.
struct Documento {
  // The name written in the schema attribute of the docZip, from which the reader learns what kind
  // of document is inside.
  std::string schema;
  std::string xml;
  // The schema file the plain document is validated against.
  std::string schemaDoXml;
  // The raw compressed bytes, before Base64.
  std::string compactado;
};

std::vector<Documento> Documentos() {
  // Both summaries and the event refer to kChaveA, while the authorised document carries the key
  // of the sample NFC-e. The order of the list matters, since the reading test finds each document
  // by its position.
  const std::string resNFe = teste::ResNFe(kChaveA);
  const std::string resEvento = teste::ResEvento(kChaveA);
  const std::string nfeProc = teste::NFeProc(100);
  const std::string procEvento = teste::ProcEventoNFe(kChaveA, 1, 135, "135240000000201");
  // The set mixes gzip, zlib and zip. DocZip is not told which one was used, so the reader has to
  // recognise the format from the bytes.
  return {
      {"resNFe_v1.01.xsd", resNFe, "resNFe_v1.01.xsd", teste::Gzip(resNFe)},
      {"resEvento_v1.01.xsd", resEvento, "resEvento_v1.01.xsd", teste::Zlib(resEvento)},
      {"procNFe_v4.00.xsd", nfeProc, "procNFe_v4.00.xsd", teste::Zip(nfeProc, true)},
      {"procEventoNFe_v1.00.xsd", procEvento, "procEventoNFe_v1.00.xsd", teste::Gzip(procEvento)},
  };
}

std::string Resposta(const std::vector<Documento>& documentos) {
  // The NSU is fourteen fixed digits plus the index, giving 000000000000010 to 000000000000013 for
  // the four documents. An eleventh document would make it sixteen digits long.
  std::string docZips;
  for (std::size_t i = 0; i < documentos.size(); ++i)
    docZips += DocZip("00000000000001" + std::to_string(i), documentos[i].schema, documentos[i].compactado);
  return teste::RetDistDFeInt(138, docZips);
}

// Checks the samples themselves, so that the reading tests below work on input the official
// schemas accept.
TEST(RetDistDFeIntTest, AnswerAndItsDocumentsAreValid) {
  const std::vector<Documento> documentos = Documentos();
  for (const Documento& documento : documentos) {
    SCOPED_TRACE(documento.schema);
    EXPECT_EQ(teste::ErroDeSchema(documento.xml, documento.schemaDoXml), "");
  }
  EXPECT_EQ(teste::ErroDeSchema(Resposta(documentos), "retDistDFeInt_v1.01.xsd"), "");
}

TEST(RetDistDFeIntTest, EveryKindOfDocumentIsRead) {
  const std::vector<Documento> documentos = Documentos();
  const std::string resposta = Resposta(documentos);
  TRetDistDFeInt leitor("NFe");
  EXPECT_TRUE(teste::Ler(leitor, &TRetDistDFeInt::LerXml, resposta));
  EXPECT_EQ(leitor.XML, resposta);
  EXPECT_EQ(leitor.versao, "1.01");
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.verAplic, "1.4.0");
  EXPECT_EQ(leitor.cStat, 138);
  EXPECT_EQ(leitor.xMotivo, "Documento localizado");
  EXPECT_EQ(Momento(leitor.dhResp), "2024-05-10 16:00:00");
  EXPECT_EQ(leitor.ultNSU, "000000000000012");
  EXPECT_EQ(leitor.maxNSU, "000000000000020");
  // Fatal, because the lines below index the four entries.
  ASSERT_EQ(leitor.docZip.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TdocZipCollectionItem& item = leitor.docZip[i];
    EXPECT_EQ(item.NSU, "00000000000001" + std::to_string(i));
    // InfZip keeps the Base64 text as it came, while XML holds the document after decoding and
    // decompression.
    EXPECT_EQ(item.InfZip, dfe::CodificarBase64(documentos[static_cast<std::size_t>(i)].compactado));
    // The samples have no XML declaration; the reader puts the UTF-8 one in front, directly
    // followed by the root element.
    EXPECT_TRUE(item.XML.starts_with(std::string(util::kDeclaracaoUTF8) + "<"));
    EXPECT_EQ(item.NomeArq, "");
  }

  const TdocZipCollectionItem& resumo = leitor.docZip[0];
  EXPECT_EQ(resumo.schema, pcn::TSchemaDFe::schresNFe);
  EXPECT_EQ(resumo.XML, std::string(util::kDeclaracaoUTF8) + documentos[0].xml);
  // The entity in the name is resolved: the document is XML, but the field holds "MERCADO & CIA".
  EXPECT_EQ(Campos(resumo.resDFe), std::string(kChaveA) +
                                       "|11222333000181|MERCADO & CIA|111222333444|2024-05-10 13:59:00|1|150.25|"
                                       "AAAAAAAAAAAAAAAAAAAAAAAAAAA=|2024-05-10 14:00:02|135240000000101|0");

  const TdocZipCollectionItem& resumoEvento = leitor.docZip[1];
  EXPECT_EQ(resumoEvento.schema, pcn::TSchemaDFe::schresEvento);
  EXPECT_EQ(resumoEvento.resEvento.cOrgao, 35);
  EXPECT_EQ(resumoEvento.resEvento.CNPJCPF, teste::kCPF);
  EXPECT_EQ(resumoEvento.resEvento.chDFe, kChaveA);
  EXPECT_EQ(Momento(resumoEvento.resEvento.dhEvento), "2024-05-10 15:00:00");
  EXPECT_EQ(resumoEvento.resEvento.tpEvento, pcn::TpcnTpEvento::teCancelamento);
  EXPECT_EQ(resumoEvento.resEvento.nSeqEvento, 1);
  EXPECT_EQ(resumoEvento.resEvento.xEvento, "Cancelamento");
  EXPECT_EQ(resumoEvento.resEvento.nProt, "135240000000201");

  const TdocZipCollectionItem& autorizado = leitor.docZip[2];
  EXPECT_EQ(autorizado.schema, pcn::TSchemaDFe::schprocNFe);
  EXPECT_EQ(autorizado.XML, std::string(util::kDeclaracaoUTF8) + documentos[2].xml);
  // A full document fills the same summary as a resNFe: issuer, issue date and total come from the
  // note, and digest, receipt and protocol number from its protocol. Code that lists documents can
  // therefore read resDFe for both kinds.
  EXPECT_EQ(Campos(autorizado.resDFe),
            std::string(testsupport::kChaveAmostraNFCe) +
                "|11222333000181|EMPRESA TESTE LTDA|111111111111|2024-05-10 10:00:00|1|10.00|"
                "AAAAAAAAAAAAAAAAAAAAAAAAAAA=|2024-05-10 14:00:02|135240000000101|0");

  const TdocZipCollectionItem& evento = leitor.docZip[3];
  EXPECT_EQ(evento.schema, pcn::TSchemaDFe::schprocEventoNFe);
  const TprocEvento& proc = evento.procEvento;
  // The identifier is "ID", the event type 110111, the key and the sequence number in two digits.
  EXPECT_EQ(proc.Id, std::string("ID110111") + kChaveA + "01");
  EXPECT_EQ(proc.cOrgao, 35);
  EXPECT_EQ(proc.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(proc.CNPJ, teste::kCNPJ);
  EXPECT_EQ(proc.chDFe, kChaveA);
  EXPECT_EQ(Momento(proc.dhEvento), "2024-05-10 14:05:09");
  EXPECT_EQ(proc.tpEvento, pcn::TpcnTpEvento::teCancelamento);
  EXPECT_EQ(proc.nSeqEvento, 1);
  EXPECT_EQ(proc.verEvento, "1.00");
  EXPECT_EQ(proc.detEvento.versao, "1.00");
  EXPECT_EQ(proc.detEvento.descEvento, "Cancelamento");
  // The protocol of the document being cancelled, ending in 001. The registration of the event has
  // its own number, ending in 201, in RetinfEvento, and the two must not be mixed up.
  EXPECT_EQ(proc.detEvento.nProt, "135240000000001");
  EXPECT_EQ(proc.detEvento.xJust, "Venda cancelada a pedido do cliente");
  EXPECT_EQ(proc.RetinfEvento.cStat, 135);
  EXPECT_EQ(proc.RetinfEvento.xMotivo, "Motivo 135");
  EXPECT_EQ(proc.RetinfEvento.chDFe, kChaveA);
  EXPECT_EQ(proc.RetinfEvento.tpEvento, pcn::TpcnTpEvento::teCancelamento);
  EXPECT_EQ(proc.RetinfEvento.xEvento, "Cancelamento registrado");
  EXPECT_EQ(proc.RetinfEvento.nProt, "135240000000201");
  EXPECT_EQ(Momento(proc.RetinfEvento.dhRegEvento), "2024-05-10 15:00:02");
}

// An authorised document of an old layout: issue date without time, a CPF issuer, and the
// protocol status that sets its situation.
std::string NFeProcAntiga(const std::string& id, int cStat) {
  // The caller passes the whole Id attribute, so that one test can give a proper key and another
  // an Id without one.
  return "<nfeProc versao=\"2.00\"><NFe><infNFe versao=\"2.00\" " + id +
         "><ide><dEmi>2011-03-04</dEmi><tpNF>0</tpNF></ide><emit><CPF>52998224725</CPF><xNome>JOSE &amp; FILHOS"
         "</xNome><IE>ISENTO</IE></emit><total><ICMSTot><vNF>0.00</vNF></ICMSTot></total></infNFe></NFe>"
         "<protNFe versao=\"2.00\"><infProt><digVal>x</digVal><dhRecbto>2011-03-04T10:00:00</dhRecbto>"
         "<nProt>135110000000001</nProt><cStat>" +
         std::to_string(cStat) + "</cStat></infProt></protNFe></nfeProc>";
}

TEST(RetDistDFeIntTest, AuthorisedDocumentSituationComesFromItsProtocol) {
  struct Caso {
    int cStat;
    TSituacaoDFe situacao;
  };
  // The protocol status decides the situation: 101 is cancelled, 110 denied and 132 closed. A
  // status the reader does not know, such as 999, is taken as authorised, the same as 100.
  for (const Caso& caso : std::vector<Caso>{{100, TSituacaoDFe::snAutorizado},
                                            {101, TSituacaoDFe::snCancelado},
                                            {110, TSituacaoDFe::snDenegado},
                                            {132, TSituacaoDFe::snEncerrado},
                                            {999, TSituacaoDFe::snAutorizado}}) {
    SCOPED_TRACE(caso.cStat);
    // The Id has "NFe" in front of the key, and the reader must take that prefix off, as the
    // expected text starts with the key alone.
    const std::string id = std::string("Id=\"NFe") + kChaveA + "\"";
    TRetDistDFeInt leitor("NFe");
    EXPECT_TRUE(teste::Ler(
        leitor, &TRetDistDFeInt::LerXml,
        teste::RetDistDFeInt(138, DocZip("1", "procNFe_v2.00.xsd", teste::Gzip(NFeProcAntiga(id, caso.cStat))))));
    ASSERT_EQ(leitor.docZip.Count(), 1);
    // The date without time becomes midnight, the issuer's CPF lands in the field shared with the
    // CNPJ, and the state registration is kept as the text "ISENTO".
    EXPECT_EQ(Campos(leitor.docZip[0].resDFe),
              std::string(kChaveA) +
                  "|52998224725|JOSE & FILHOS|ISENTO|2011-03-04 00:00:00|0|0.00|x|2011-03-04 10:00:00|"
                  "135110000000001|" +
                  std::to_string(static_cast<int>(caso.situacao)));
  }
}

// An Id from which no key can be taken leaves chDFe empty and does not stop the reading: the
// protocol number after it is still filled in.
TEST(RetDistDFeIntTest, DocumentWithoutIdHasNoKey) {
  TRetDistDFeInt leitor("NFe");
  EXPECT_TRUE(teste::Ler(
      leitor, &TRetDistDFeInt::LerXml,
      teste::RetDistDFeInt(138, DocZip("1", "procNFe_v2.00.xsd", teste::Gzip(NFeProcAntiga("Id=\"x\"", 100))))));
  ASSERT_EQ(leitor.docZip.Count(), 1);
  EXPECT_EQ(leitor.docZip[0].resDFe.chDFe, "");
  EXPECT_EQ(leitor.docZip[0].resDFe.nProt, "135110000000001");
}

TEST(RetDistDFeIntTest, EventDetailsOfTransportAndExportAreRead) {
  // The description uses numeric character references, &#231; and &#227;, to check that they come
  // out as accented letters. The two items differ in their item numbers, quantity and reason, so
  // reading the first one twice would be noticed.
  const std::string exportacao =
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID790700" + std::string(kChaveA) +
      "01\"><cOrgao>91</cOrgao><tpAmb>1</tpAmb><CNPJ>00394460000141</CNPJ><chNFe>" + kChaveA +
      "</chNFe><dhEvento>2024-06-01T08:00:00-03:00</dhEvento><tpEvento>790700</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Averba&#231;&#227;o para Exporta&#231;&#227;o"
      "</descEvento><tpAutor>5</tpAutor><verAplic>RFB</verAplic>"
      "<itensAverbados><dhEmbarque>2024-05-30T10:00:00-03:00</dhEmbarque><dhAverbacao>2024-05-31T11:00:00-03:00"
      "</dhAverbacao><nDue>24BR0000000001</nDue><nItem>1</nItem><nItemDue>1</nItemDue><qItem>10</qItem>"
      "<motAlteracao>1</motAlteracao></itensAverbados><itensAverbados><dhEmbarque>2024-05-30T10:00:00-03:00"
      "</dhEmbarque><dhAverbacao>2024-05-31T11:00:00-03:00</dhAverbacao><nDue>24BR0000000001</nDue><nItem>2</nItem>"
      "<nItemDue>3</nItemDue><qItem>5</qItem><motAlteracao>2</motAlteracao></itensAverbados></detEvento>"
      "</infEvento></evento><retEventoNFe versao=\"1.00\"><infEvento Id=\"ID891240000000001\"><tpAmb>1</tpAmb>"
      "<verAplic>AN</verAplic><cOrgao>91</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
      kChaveA +
      "</chNFe><tpEvento>790700</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<dhRegEvento>2024-06-01T08:00:01-03:00</dhRegEvento><nProt>891240000000001</nProt></infEvento>"
      "</retEventoNFe></procEventoNFe>";
  // An event of another shape, with a CT-e and its issuer in the details, and without any
  // registration answer after it.
  const std::string transporte =
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID610600" + std::string(kChaveA) +
      "01\"><tpEvento>610600</tpEvento><detEvento versao=\"1.00\"><descEvento>CT-e Autorizado</descEvento>"
      "<CTe><chCTe>35240511222333000181570010000000011000000011</chCTe><modal>02</modal>"
      "<dhEmi>2024-05-11T09:00:00-03:00</dhEmi><nProt>135240000000301</nProt>"
      "<dhRecbto>2024-05-11T09:00:05-03:00</dhRecbto></CTe><emit><CNPJ>11222333000181</CNPJ><IE>111222333444</IE>"
      "<xNome>TRANSPORTES &amp; CIA</xNome></emit></detEvento></infEvento></evento></procEventoNFe>";

  TRetDistDFeInt leitor("NFe");
  EXPECT_TRUE(
      teste::Ler(leitor, &TRetDistDFeInt::LerXml,
                 teste::RetDistDFeInt(138, DocZip("1", "procEventoNFe_v1.00.xsd", teste::Gzip(exportacao)) +
                                               DocZip("2", "procEventoNFe_v1.00.xsd", teste::Zlib(transporte)))));
  ASSERT_EQ(leitor.docZip.Count(), 2);
  const TprocEvento& averbacao = leitor.docZip[0].procEvento;
  EXPECT_EQ(averbacao.tpEvento, pcn::TpcnTpEvento::teAverbacaoExportacao);
  EXPECT_EQ(averbacao.detEvento.descEvento, "Averbação para Exportação");
  EXPECT_EQ(averbacao.detEvento.tpAutor, 5);
  ASSERT_EQ(averbacao.detEvento.itensAverbados.Count(), 2);
  // The second item is the one checked, as it shows that the repeated element was walked through
  // and not read once.
  const TitensAverbadosCollectionItem& segundo = averbacao.detEvento.itensAverbados[1];
  EXPECT_EQ(Momento(segundo.dhEmbarque), "2024-05-30 10:00:00");
  EXPECT_EQ(Momento(segundo.dhAverbacao), "2024-05-31 11:00:00");
  EXPECT_EQ(segundo.nDue, "24BR0000000001");
  EXPECT_EQ(segundo.nItem, 2);
  EXPECT_EQ(segundo.nItemDue, 3);
  EXPECT_EQ(segundo.qItem, 5);
  EXPECT_EQ(segundo.motAlteracao, 2);
  // The answer of an event registered by the national environment is retEventoNFe.
  EXPECT_EQ(averbacao.RetinfEvento.Id, "ID891240000000001");
  EXPECT_EQ(averbacao.RetinfEvento.cStat, 135);
  EXPECT_EQ(averbacao.RetinfEvento.nProt, "891240000000001");

  const TprocEvento& cte = leitor.docZip[1].procEvento;
  EXPECT_EQ(cte.tpEvento, pcn::TpcnTpEvento::teRegistroCTe);
  EXPECT_EQ(cte.detEvento.CTe.chCTe, "35240511222333000181570010000000011000000011");
  // Modal "02" in the document is air transport.
  EXPECT_EQ(cte.detEvento.CTe.modal, pcn::TpcteModal::mdAereo);
  EXPECT_EQ(Momento(cte.detEvento.CTe.dhEmi), "2024-05-11 09:00:00");
  EXPECT_EQ(cte.detEvento.CTe.nProt, "135240000000301");
  EXPECT_EQ(Momento(cte.detEvento.CTe.dhRecbto), "2024-05-11 09:00:05");
  EXPECT_EQ(cte.detEvento.emit.CNPJ, teste::kCNPJ);
  EXPECT_EQ(cte.detEvento.emit.IE, "111222333444");
  EXPECT_EQ(cte.detEvento.emit.xNome, "TRANSPORTES & CIA");
  // With no registration answer in the document, RetinfEvento keeps its initial zero status.
  EXPECT_EQ(cte.RetinfEvento.cStat, 0);
}

// Each bad entry follows a good one, which stays read.
TEST(RetDistDFeIntTest, BadEntryRaisesAfterTheEntriesBeforeIt) {
  const std::string bom = DocZip("1", "resNFe_v1.01.xsd", teste::Gzip(teste::ResNFe(kChaveA)));
  // 64 MB of blanks compress to about 64 KB.
  const std::string bomba = teste::Gzip(std::string(64 * 1024 * 1024, ' '));
  // Confirms that the sample is small while compressed, so the refusal below has to come from a
  // limit on the size after decompression.
  ASSERT_LT(bomba.size(), 200u * 1024);
  struct Caso {
    std::string nome;
    std::string docZip;
    std::string erro;
  };
  // One case for each stage an entry goes through. The asterisk is outside the Base64 alphabet;
  // the blanks pass decoding but grow beyond kLimiteDocZip; the last document decompresses well
  // but names an unknown kind. The schema name is cut before "_v" and prefixed with "sch", so
  // resXYZ_v1.00.xsd is looked up as schresXYZ.
  const std::vector<Caso> casos = {
      {"Base64 invalido", "<docZip NSU=\"2\" schema=\"resNFe_v1.01.xsd\">H4sI*</docZip>",
       "Conteúdo do docZip não está em Base64"},
      {"bomba", DocZip("2", "resNFe_v1.01.xsd", bomba),
       "Documento do docZip excede o limite de " + std::to_string(kLimiteDocZip) + " bytes descompactado"},
      {"schema desconhecido", DocZip("2", "resXYZ_v1.00.xsd", teste::Gzip(teste::ResNFe(kChaveA))),
       "\"schresXYZ\" não é um valor TSchemaDFe válido."},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRetDistDFeInt leitor("NFe");
    // Loaded outside the lambda, so the message compared can only come from LerXml.
    leitor.Leitor.SetArquivo(teste::RetDistDFeInt(138, bom + caso.docZip));
    EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { leitor.LerXml(); }, "(nenhum erro)"), caso.erro);
    // The bad entry is in the list too: it is added and given its NSU before its content is
    // decoded. After an error the caller can tell which NSU failed, and an empty XML marks the
    // entry as not read.
    ASSERT_EQ(leitor.docZip.Count(), 2);
    EXPECT_EQ(leitor.docZip[0].resDFe.chDFe, kChaveA);
    EXPECT_EQ(leitor.docZip[1].NSU, "2");
    EXPECT_EQ(leitor.docZip[1].XML, "");
  }
}

TEST(RetDistDFeIntTest, AnswerWithoutDocumentsOrRootAndFromAFile) {
  // Status 137 comes without documents. That is a valid answer, so reading succeeds with an empty
  // list.
  TRetDistDFeInt nenhum("NFe");
  EXPECT_TRUE(teste::Ler(nenhum, &TRetDistDFeInt::LerXml, teste::RetDistDFeInt(137, "")));
  EXPECT_EQ(nenhum.cStat, 137);
  EXPECT_EQ(nenhum.docZip.Count(), 0);

  TRetDistDFeInt semRaiz("NFe");
  // The answer of another service has a different root: LerXml returns false without throwing and
  // leaves the status at zero, but the text stays available in XML.
  EXPECT_FALSE(teste::Ler(semRaiz, &TRetDistDFeInt::LerXml, teste::RetConsStatServ("")));
  EXPECT_EQ(semRaiz.cStat, 0);
  EXPECT_EQ(semRaiz.XML, teste::RetConsStatServ(""));

  testsupport::TempDir pasta;
  const std::string resposta = Resposta(Documentos());
  util::WriteFileAtomic(pasta.File("dist.xml"), resposta);
  TRetDistDFeInt arquivo("NFe");
  // LerXMLFromFile loads and reads in one call, with the same result as reading the text directly.
  EXPECT_TRUE(arquivo.LerXMLFromFile(pasta.File("dist.xml")));
  EXPECT_EQ(arquivo.XML, resposta);
  EXPECT_EQ(arquivo.docZip.Count(), 4);
}

// A stored answer is read as the service's answer is, from what libxml2 parsed: markup inside a
// comment decides nothing, and an element outside the NF-e namespace refuses the file.
TEST(RetDistDFeIntTest, AStoredAnswerIsReadFromWhatLibxml2Parsed) {
  testsupport::TempDir pasta;
  const std::string resposta = Resposta(Documentos());
  // Puts a comment holding another status and an empty document list before the real status. A
  // reader that searched the text would stop at 656 and find no documents. The entries themselves
  // are untouched, since Base64 has no angle brackets.
  const std::string comentada =
      util::ReplaceAll(resposta, "<cStat>", "<!-- <cStat>656</cStat><loteDistDFeInt></loteDistDFeInt> --><cStat>");
  // The comment before the root contains a lone "<", which is legal there but would mislead a
  // plain search for the first tag. It can stand first only because the answer has no XML
  // declaration.
  util::WriteFileAtomic(pasta.File("dist.xml"), "<!-- 1 < 2 -->" + comentada);
  TRetDistDFeInt lida("NFe");
  ASSERT_TRUE(lida.LerXMLFromFile(pasta.File("dist.xml")));
  EXPECT_EQ(lida.cStat, 138);
  EXPECT_EQ(lida.docZip.Count(), 4);

  struct Recusado {
    const char* nome;
    std::string bytes;
    std::string motivo;  // in the message
  };
  // The first case takes the namespace off the root; the second keeps it there but moves a single
  // child to another one, so checking the root alone is not enough. The third has two roots, which
  // is not a well-formed document.
  const Recusado recusados[] = {
      {"an answer without its namespace",
       util::ReplaceAll(resposta, "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", ""),
       "fora do namespace da NF-e: retDistDFeInt"},
      {"a status of another namespace", util::ReplaceAll(resposta, "<cStat>", "<cStat xmlns=\"urn:x\">"),
       "fora do namespace da NF-e: cStat"},
      {"a second answer after it", resposta + resposta, "não é XML bem formado"},
  };
  for (const Recusado& caso : recusados) {
    SCOPED_TRACE(caso.nome);
    // Each case overwrites the same file, so it has to be written before the reader opens it.
    util::WriteFileAtomic(pasta.File("dist.xml"), caso.bytes);
    TRetDistDFeInt recusada("NFe");
    const std::string erro = testsupport::ThrownMessage<EZOViDFeException>(
        [&] { recusada.LerXMLFromFile(pasta.File("dist.xml")); }, "(nenhum erro)");
    // Looks for the reason within the message instead of comparing all of it, as the message may
    // say more around it.
    EXPECT_NE(erro.find(caso.motivo), std::string::npos) << erro;
    // The refusal comes before any entry is read, unlike a bad docZip, which keeps the entries
    // before it.
    EXPECT_EQ(recusada.docZip.Count(), 0);
  }
}

}  // namespace
}  // namespace nfe
