/*
 * Feeds event XML to TRetEventoNFe and compares what it read with what went in. The texts come in
 * several shapes: a batch answer, a lone answer, an event joined to its answer, and a batch as the
 * writer produces it. Ler runs SetArquivo and then LerXml, handing back the filled reader and the
 * success flag. The events are written by TEventoNFe or by the teste helpers, so these tests also
 * tie the reader to the writer. The last tests cover broken, missing and foreign input.
 */
#include "nfe/ret_evento_nfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/evento_nfe.h"
#include "respostas_teste.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using pcn::TpcnTpEvento;

using teste::InfEventoResposta;
using teste::kChaveA;
using teste::kChaveB;
using teste::Momento;
using teste::RetEnvEvento;
using teste::RetEvento;

// The success flag travels by reference because the return value is the reader itself, whose
// fields the tests inspect even when the read failed.
TRetEventoNFe Ler(const std::string& xml, bool& lido) {
  TRetEventoNFe leitor;
  leitor.Leitor.SetArquivo(xml);
  lido = leitor.LerXml();
  return leitor;
}

TEST(RetEventoNFeTest, BatchAnswerGivesOneEntryPerEventInAnswerOrder) {
  // The second answer carries neither an Id nor a protocol number, unlike the first, so the two
  // entries cover both the full and the sparse form.
  const std::string resposta =
      RetEnvEvento(RetEvento(InfEventoResposta("ID135240000000011", 135, kChaveA, "", "2024-05-10T14:05:12-03:00",
                                               "135240000000011")) +
                   RetEvento(InfEventoResposta("", 573, kChaveB, "", "2024-05-10T14:05:13-03:00", "")));
  // Checked against the schema first, and with ASSERT, so that the expectations below rest on a
  // document of valid form.
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retEnvEvento_v1.00.xsd"), "");

  bool lido = false;
  const TRetEventoNFe leitor = Ler(resposta, lido);
  EXPECT_TRUE(lido);
  EXPECT_EQ(leitor.versao, "1.00");
  EXPECT_EQ(leitor.idLote, 42);
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.verAplic, "SP_EVENTOS_PL_100");
  EXPECT_EQ(leitor.cOrgao, 35);
  // 128 is the status of the batch; the statuses 135 and 573 of the single events stay in their
  // own entries.
  EXPECT_EQ(leitor.cStat, 128);
  EXPECT_EQ(leitor.xMotivo, "Lote de Evento Processado");
  ASSERT_EQ(leitor.retEvento.Count(), 2);

  const TRetInfEvento& primeiro = leitor.retEvento[0].RetInfEvento;
  EXPECT_EQ(primeiro.Id, "ID135240000000011");
  EXPECT_EQ(primeiro.cStat, 135);
  EXPECT_EQ(primeiro.xMotivo, "Motivo 135");
  EXPECT_EQ(primeiro.chNFe, kChaveA);
  EXPECT_EQ(primeiro.tpEvento, TpcnTpEvento::teCancelamento);
  EXPECT_EQ(primeiro.xEvento, "Cancelamento registrado");
  EXPECT_EQ(primeiro.nSeqEvento, 1);
  EXPECT_EQ(primeiro.cOrgao, 35);
  EXPECT_EQ(primeiro.nProt, "135240000000011");
  // The expected text repeats the clock time written in the XML, without its -03:00.
  EXPECT_EQ(Momento(primeiro.dhRegEvento), "2024-05-10 14:05:12");
  // The entry keeps its own infEvento element as text, with the UTF-8 declaration put in front, so
  // it can stand as a document by itself.
  EXPECT_TRUE(primeiro.XML.starts_with(std::string(util::kDeclaracaoUTF8) + "<infEvento Id=\"ID135240000000011\">"));
  EXPECT_TRUE(primeiro.XML.ends_with("</infEvento>"));

  const TRetInfEvento& segundo = leitor.retEvento[1].RetInfEvento;
  EXPECT_EQ(segundo.cStat, 573);
  EXPECT_EQ(segundo.chNFe, kChaveB);
  // The first entry has a protocol number and this one has none, so a value carried over from the
  // entry before would show here.
  EXPECT_EQ(segundo.nProt, "");
  EXPECT_EQ(Momento(segundo.dhRegEvento), "2024-05-10 14:05:13");
}

TEST(RetEventoNFeTest, RegisteredCancellationFillsTheEventItsSignatureAndOneEntry) {
  // Kept in a variable because the signature values read back are later searched for in this same
  // text.
  const std::string evento = teste::CancelamentoAssinado(kChaveA);
  const std::string proc =
      teste::ProcEvento(evento, RetEvento(InfEventoResposta("ID135240000000011", 135, kChaveA, "",
                                                            "2024-05-10T14:05:12-03:00", "135240000000011")));
  ASSERT_EQ(teste::ErroDeSchema(proc, "procEventoNFe_v1.00.xsd"), "");

  bool lido = false;
  const TRetEventoNFe leitor = Ler(proc, lido);
  EXPECT_TRUE(lido);
  const TInfEvento& infEvento = leitor.InfEvento;
  // The Id is "ID", the event code 110111, the 44-digit key and the sequence number in two digits,
  // so nSeqEvento 1 ends it in "01".
  EXPECT_EQ(infEvento.id, "ID110111" + std::string(kChaveA) + "01");
  EXPECT_EQ(infEvento.cOrgao(), 35);
  EXPECT_EQ(infEvento.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(infEvento.CNPJ, teste::kCNPJ);
  EXPECT_EQ(infEvento.chNFe, kChaveA);
  EXPECT_EQ(Momento(infEvento.dhEvento), "2024-05-10 14:05:09");
  EXPECT_EQ(infEvento.tpEvento, TpcnTpEvento::teCancelamento);
  EXPECT_EQ(infEvento.nSeqEvento, 1);
  EXPECT_EQ(infEvento.versaoEvento, "1");
  EXPECT_EQ(infEvento.detEvento.descEvento, "Cancelamento");
  EXPECT_EQ(infEvento.detEvento.nProt, "135240000000001");
  EXPECT_EQ(infEvento.detEvento.xJust, "Venda cancelada a pedido do cliente");

  EXPECT_EQ(leitor.signature.URI, "#" + infEvento.id);
  EXPECT_NE(leitor.signature.DigestValue, "");
  // Searching with the tags around the value makes a truncated value, or one taken from another
  // element, fail.
  EXPECT_NE(evento.find("<DigestValue>" + leitor.signature.DigestValue + "</DigestValue>"), std::string::npos);
  EXPECT_NE(evento.find("<SignatureValue>" + leitor.signature.SignatureValue + "</SignatureValue>"), std::string::npos);
  EXPECT_NE(evento.find("<X509Certificate>" + leitor.signature.X509Certificate + "</X509Certificate>"),
            std::string::npos);

  // The header of a registered event is its answer's own infEvento.
  EXPECT_EQ(leitor.cStat, 135);
  ASSERT_EQ(leitor.retEvento.Count(), 1);
  EXPECT_EQ(leitor.retEvento[0].RetInfEvento.nProt, "135240000000011");
}

TEST(RetEventoNFeTest, InterestedActorKeepsEveryPartyAndItsOneSignature) {
  // A named local, so it lives until the test ends and spans both the writing and the reading.
  teste::FusoDoProcesso fuso;
  TEventoNFe lote;
  lote.Versao = "1.00";
  // A reference into the batch, so the fields set through it belong to lote and must be filled
  // before GerarXML.
  TInfEvento& enviado = lote.Evento.New().InfEvento;
  enviado.chNFe = kChaveB;
  enviado.tpEvento = TpcnTpEvento::teAtorInteressadoNFe;
  enviado.detEvento.cOrgaoAutor = 35;
  enviado.detEvento.verAplic = "PDV 1.0";
  // One party has a 14-digit CNPJ and the other an 11-digit CPF; both go through the same CNPJCPF
  // field and must come back in this order.
  enviado.detEvento.autXML.New().CNPJCPF = "34028316000103";
  enviado.detEvento.autXML.New().CNPJCPF = teste::kCPF;
  lote.GerarXML();
  const std::string proc = teste::ProcEvento(
      teste::EventoAssinado(lote), RetEvento(InfEventoResposta("", 135, kChaveB, "", "2024-05-10T14:05:12-03:00", "")));

  bool lido = false;
  const TRetEventoNFe leitor = Ler(proc, lido);
  EXPECT_TRUE(lido);
  const TDetEvento& det = leitor.InfEvento.detEvento;
  EXPECT_EQ(leitor.InfEvento.tpEvento, TpcnTpEvento::teAtorInteressadoNFe);
  ASSERT_EQ(det.autXML.Count(), 2);
  EXPECT_EQ(det.autXML[0].CNPJCPF, "34028316000103");
  EXPECT_EQ(det.autXML[1].CNPJCPF, teste::kCPF);
  EXPECT_EQ(leitor.signature.URI, "#" + leitor.InfEvento.id);
  EXPECT_NE(leitor.signature.SignatureValue, "");
}

// What the writer writes of an event, the reader gives back.
TEST(RetEventoNFeTest, EventDetailsReadBackAsWritten) {
  teste::FusoDoProcesso fuso;
  TEventoNFe lote;
  lote.Versao = "1.00";
  TInfEvento& epec = lote.Evento.New().InfEvento;
  // The author gets a CPF and the recipient below a CNPJ, so the last checks can tell whether the
  // reader mixed up the two.
  epec.CNPJ = teste::kCPF;
  epec.chNFe = kChaveB;
  epec.tpEvento = TpcnTpEvento::teEPECNFe;
  TDestinatario destinatario;
  destinatario.UF = "RJ";
  destinatario.CNPJCPF = teste::kCNPJ;
  destinatario.IE = "12345678";
  TDetEvento& det = epec.detEvento;
  teste::PreencherEPEC(det, destinatario);
  // Set after PreencherEPEC, so these values are the ones written, whatever the helper filled in.
  det.tpAutor = pcn::TpcnTipoAutor::taEmpresaDestinataria;
  det.vST = util::Currency::Parse("1.5");
  lote.GerarXML();

  bool lido = false;
  // This text is the writer's batch with no answer in it, so the read succeeds while retEvento
  // stays empty.
  const TRetEventoNFe leitor = Ler(lote.Gerador.ArquivoFormatoXML, lido);
  EXPECT_TRUE(lido);
  EXPECT_EQ(leitor.retEvento.Count(), 0);
  const TDetEvento& lida = leitor.InfEvento.detEvento;
  EXPECT_EQ(lida.cOrgaoAutor, 35);
  EXPECT_EQ(lida.tpAutor, pcn::TpcnTipoAutor::taEmpresaDestinataria);
  EXPECT_EQ(lida.verAplic, "PDV 1.0");
  EXPECT_EQ(Momento(lida.dhEmi), "2024-05-10 13:59:00");
  EXPECT_EQ(lida.tpNF, pcn::TpcnTipoNFe::tnSaida);
  EXPECT_EQ(lida.IE, "111222333444");
  EXPECT_EQ(lida.dest.UF, "RJ");
  EXPECT_EQ(lida.dest.CNPJCPF, teste::kCNPJ);
  EXPECT_EQ(lida.dest.IE, "12345678");
  EXPECT_EQ(lida.vNF, util::Currency::Parse("150.25"));
  EXPECT_EQ(lida.vICMS, util::Currency::Parse("18.03"));
  EXPECT_EQ(lida.vST, util::Currency::Parse("1.5"));
  // The recipient's CNPJ does not stand for the author's CPF.
  EXPECT_EQ(leitor.InfEvento.CNPJ, teste::kCPF);
  // Not a correction letter, yet an absent xCondUso reads as the letter's fixed text.
  EXPECT_EQ(lida.xCondUso(), kCondicaoUsoCCe);
}

TEST(RetEventoNFeTest, RecipientCpfStandsInTheCnpjField) {
  bool lido = false;
  // A lone retEvento, without the batch envelope around it, is enough for one entry.
  const TRetEventoNFe leitor = Ler(RetEvento(InfEventoResposta("", 135, kChaveA,
                                                               "<CPFDest>52998224725</CPFDest>"
                                                               "<emailDest>cliente@example.com</emailDest>",
                                                               "2024-05-10T14:05:12-03:00", "135240000000011")),
                                   lido);
  EXPECT_TRUE(lido);
  ASSERT_EQ(leitor.retEvento.Count(), 1);
  EXPECT_EQ(leitor.retEvento[0].RetInfEvento.CNPJDest, teste::kCPF);
  EXPECT_EQ(leitor.retEvento[0].RetInfEvento.emailDest, "cliente@example.com");
}

TEST(RetEventoNFeTest, PendingKeysAreKeptInOrder) {
  const std::string pendentes = "<chNFePend>" + std::string(kChaveA) + "</chNFePend><chNFePend>" + kChaveB +
                                "</chNFePend><chNFePend>" + teste::Chave(65, 3) + "</chNFePend>";
  const std::string infEvento = InfEventoResposta("", 135, kChaveA, "", "2024-05-10T14:05:12-03:00", "");
  // The 12 characters cut off are "</infEvento>"; the pending keys go in as the last children and
  // the closing tag is put back after them.
  const std::string comPendentes = infEvento.substr(0, infEvento.size() - 12) + pendentes + "</infEvento>";
  bool lido = false;
  // The answer without pending keys comes second, so keys leaking from the first entry into the
  // next would be noticed.
  const TRetEventoNFe leitor = Ler(RetEnvEvento(RetEvento(comPendentes) + RetEvento(infEvento)), lido);
  EXPECT_TRUE(lido);
  ASSERT_EQ(leitor.retEvento.Count(), 2);
  const TRetchNFePendCollection& lista = leitor.retEvento[0].RetInfEvento.chNFePend;
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].ChavePend, kChaveA);
  EXPECT_EQ(lista[1].ChavePend, kChaveB);
  EXPECT_EQ(lista[2].ChavePend, teste::Chave(65, 3));
  EXPECT_EQ(leitor.retEvento[1].RetInfEvento.chNFePend.Count(), 0);
}

TEST(RetEventoNFeTest, DateThatDoesNotParseEndsTheReadKeepingWhatWasRead) {
  const std::string resposta =
      RetEnvEvento(RetEvento(InfEventoResposta("", 135, kChaveA, "", "2024-05-10T14:05:12-03:00", "135240000000011")) +
                   RetEvento(InfEventoResposta("", 136, kChaveB, "", "2024-13-45T99:05:12-03:00", "135240000000012")));
  // Starts as true so that the false expected below can only come from LerXml.
  bool lido = true;
  const TRetEventoNFe leitor = Ler(resposta, lido);
  EXPECT_FALSE(lido);
  EXPECT_EQ(leitor.cStat, 128);
  // The entry with the bad date, month 13 and hour 99, still counts, because it joins the list
  // before its date is read.
  ASSERT_EQ(leitor.retEvento.Count(), 2);
  EXPECT_EQ(leitor.retEvento[0].RetInfEvento.nProt, "135240000000011");
  EXPECT_EQ(leitor.retEvento[1].RetInfEvento.cStat, 136);
  // The XML does hold a protocol number here, but it is read after the date, so it stays empty
  // while cStat 136, read earlier, is kept.
  EXPECT_EQ(leitor.retEvento[1].RetInfEvento.nProt, "");
}

// A missing tpAmb reads as production (the converter's first value), an unknown event code
// as teNaoMapeado, and an unknown status stays as the number it is.
TEST(RetEventoNFeTest, MissingAndUnknownCodes) {
  // Besides tpAmb, the text leaves out chNFe and dhRegEvento, which the checks at the end expect
  // to be empty.
  const std::string semAmbiente =
      "<retEvento versao=\"1.00\"><infEvento><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>999</cStat><xMotivo>Novo codigo</xMotivo><tpEvento>999999</tpEvento>"
      "</infEvento></retEvento>";
  bool lido = false;
  const TRetEventoNFe leitor = Ler(semAmbiente, lido);
  EXPECT_TRUE(lido);
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taProducao);
  // With a lone answer the header takes its status from that answer, so 999 appears both here and
  // in the entry.
  EXPECT_EQ(leitor.cStat, 999);
  ASSERT_EQ(leitor.retEvento.Count(), 1);
  const TRetInfEvento& entrada = leitor.retEvento[0].RetInfEvento;
  EXPECT_EQ(entrada.tpAmb, pcn::TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(entrada.tpEvento, TpcnTpEvento::teNaoMapeado);
  EXPECT_EQ(entrada.cStat, 999);
  EXPECT_EQ(entrada.chNFe, "");
  // An absent date is left empty and the read still succeeds, whereas a malformed one ends it.
  EXPECT_TRUE(entrada.dhRegEvento.IsEmpty());
}

TEST(RetEventoNFeTest, TextWithoutEventOrAnswerLeavesEveryFieldAsItWas) {
  // The second text is well-formed and has a cStat of its own, 107, which must not be picked up
  // because its root is the answer of another service.
  for (const std::string& texto :
       std::vector<std::string>{"", "<retConsStatServ><cStat>107</cStat></retConsStatServ>", "texto qualquer"}) {
    SCOPED_TRACE(texto);
    TRetEventoNFe leitor;
    // A value set beforehand, different from 107, shows that a failed read does not touch the
    // field; each pass starts with a new reader.
    leitor.cStat = 7;
    leitor.Leitor.SetArquivo(texto);
    EXPECT_FALSE(leitor.LerXml());
    EXPECT_EQ(leitor.cStat, 7);
    EXPECT_EQ(leitor.retEvento.Count(), 0);
  }
}

}  // namespace
}  // namespace nfe
