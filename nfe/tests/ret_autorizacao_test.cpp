// Readers of the authorisation road's answers: batch submission, receipt query and
// document-status query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/ret_cons_reci_dfe.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "nfe/ret_env_nfe.h"
#include "respostas_teste.h"
#include "util/strings.h"

namespace nfe {
namespace {

using teste::kChaveA;
using teste::kChaveB;
using teste::Momento;
using teste::ProcEventoNFe;
using teste::ProtNFe;
using teste::RetConsReci;
using teste::RetConsSit;

TEST(RetEnvNFeTest, BatchReceivedGivesTheReceipt) {
  const std::string resposta = teste::RetEnviNFe();
  // The answer is checked against the schema before it is read, so a failure further down points
  // to the reader and not to a badly built sample. An empty text means that no error was found.
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retEnviNFe_v4.00.xsd"), "");

  TretEnvNFe leitor;
  leitor.Leitor.SetArquivo(resposta);
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.versao, "4.00");
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(leitor.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(leitor.cStat, 103);
  EXPECT_EQ(leitor.xMotivo, "Lote recebido com sucesso");
  EXPECT_EQ(leitor.cUF, 35);
  EXPECT_EQ(leitor.infRec.nRec, "351000000012345");
  // In the answer this time stands next to infRec, and the reader moves it into the receipt. The
  // offset of -03:00 does not shift the hour.
  EXPECT_EQ(Momento(leitor.infRec.dhRecbto), "2024-05-10 14:00:01");
  EXPECT_EQ(leitor.infRec.tMed, 1);
}

TEST(RetConsReciDFeTest, ProcessedBatchGivesEveryProtocolInDocumentOrder) {
  // Each protocol has its own key, number and digest, and the third is a refusal with status 204.
  // A wrong order or a value taken from a neighbour therefore shows in at least one comparison.
  const std::vector<std::string> protocolos = {
      ProtNFe(kChaveA, 100, "135240000000101", "AAAAAAAAAAAAAAAAAAAAAAAAAAA="),
      ProtNFe(kChaveB, 100, "135240000000102", "EEEEEEEEEEEEEEEEEEEEEEEEEEE="),
      ProtNFe(teste::Chave(65, 3), 204, "135240000000103", "IIIIIIIIIIIIIIIIIIIIIIIIIII="),
  };
  // Status 104 is what makes the reader look at the protocols at all; the next test covers other
  // statuses.
  const std::string resposta = RetConsReci(104, protocolos[0] + protocolos[1] + protocolos[2]);
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retConsReciNFe_v4.00.xsd"), "");

  TRetConsReciDFe leitor("NFe");
  leitor.Leitor.SetArquivo(resposta);
  EXPECT_TRUE(leitor.LerXML());
  EXPECT_EQ(leitor.versao, "4.00");
  EXPECT_EQ(leitor.nRec, "351000000012345");
  EXPECT_EQ(leitor.cStat, 104);
  EXPECT_EQ(leitor.cUF, 35);
  EXPECT_EQ(leitor.cMsg, 12);
  EXPECT_EQ(leitor.xMsg, "Mensagem ao contribuinte");
  // Ends the test on a wrong count, as the loop below indexes three items.
  ASSERT_EQ(leitor.ProtDFe.Count(), 3);
  const std::vector<std::string> chaves = {kChaveA, kChaveB, teste::Chave(65, 3)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TProtDFeCollectionItem& item = leitor.ProtDFe[i];
    EXPECT_EQ(item.chDFe, chaves[static_cast<std::size_t>(i)]);
    // The last digit follows the position: item 0 has ...101, item 1 has ...102 and item 2 has
    // ...103.
    EXPECT_EQ(item.nProt, "13524000000010" + std::to_string(i + 1));
    EXPECT_EQ(item.Id, "ID" + item.nProt);
    // Picks the letter by position, so item 1 must hold 27 times "E" and then "=". That makes 28
    // characters, the Base64 length of a 20-byte digest.
    EXPECT_EQ(item.digVal, std::string(27, "AEI"[i]) + "=");
    EXPECT_EQ(item.cStat, i == 2 ? 204 : 100);
    EXPECT_EQ(item.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(Momento(item.dhRecbto), "2024-05-10 14:00:02");
    // The item also keeps its protocol element character for character, tags and attributes
    // included, so it must equal the text that was put in.
    EXPECT_EQ(item.XMLprotDFe, protocolos[static_cast<std::size_t>(i)]);
  }
}

TEST(RetConsReciDFeTest, ProtocolsAreReadOnlyForAProcessedBatch) {
  // A protocol is present in each of these answers, so an empty list shows that the status decided
  // and not a lack of content. The read still returns true, because an unprocessed batch is a
  // valid answer.
  for (int cStat : {105, 106, 999}) {
    SCOPED_TRACE(cStat);
    TRetConsReciDFe leitor("NFe");
    leitor.Leitor.SetArquivo(RetConsReci(cStat, ProtNFe(kChaveA, 100, "135240000000101", "digest")));
    EXPECT_TRUE(leitor.LerXML());
    EXPECT_EQ(leitor.cStat, cStat);
    EXPECT_EQ(leitor.ProtDFe.Count(), 0);
  }
}

// An element without infProt still becomes an item, with its text kept and its status left at 0.
// Code that walks the list must therefore not take an item as proof of a status. An infProt that
// lacks its cStat is another matter and makes the read fail, as the last test of this file shows.
TEST(RetConsReciDFeTest, ProtocolWithoutInfProtKeepsOnlyItsText) {
  TRetConsReciDFe leitor("NFe");
  leitor.Leitor.SetArquivo(RetConsReci(104, "<protNFe versao=\"4.00\"></protNFe>"));
  EXPECT_TRUE(leitor.LerXML());
  ASSERT_EQ(leitor.ProtDFe.Count(), 1);
  EXPECT_EQ(leitor.ProtDFe[0].XMLprotDFe, "<protNFe versao=\"4.00\"></protNFe>");
  EXPECT_EQ(leitor.ProtDFe[0].cStat, 0);
}

TEST(RetConsSitNFeTest, AuthorisedDocumentGivesItsProtocolAndRegisteredEvents) {
  const std::string protocolo = ProtNFe(kChaveA, 100, "135240000000101", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  // The two events differ in sequence number, status and protocol number, and they follow the
  // protocol directly as siblings.
  const std::string resposta = RetConsSit(100, protocolo + ProcEventoNFe(kChaveA, 1, 135, "135240000000201") +
                                                   ProcEventoNFe(kChaveA, 2, 155, "135240000000202"));
  ASSERT_EQ(teste::ErroDeSchema(resposta, "retConsSitNFe_v4.00.xsd"), "");

  TRetConsSitNFe leitor;
  leitor.Leitor.SetArquivo(resposta);
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.versao, "4.00");
  EXPECT_EQ(leitor.cStat, 100);
  EXPECT_EQ(leitor.cUF, 35);
  EXPECT_EQ(leitor.chNfe, kChaveA);
  EXPECT_EQ(Momento(leitor.dhRecbto), "2024-05-10 16:00:00");
  // The kept text is exactly the protocol that was put in and does not run on into the events
  // behind it.
  EXPECT_EQ(leitor.XMLprotNFe, protocolo);
  EXPECT_EQ(leitor.protNFe.chNFe, kChaveA);
  EXPECT_EQ(leitor.protNFe.nProt, "135240000000101");
  EXPECT_EQ(leitor.protNFe.digVal, "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  EXPECT_EQ(leitor.protNFe.cStat, 100);
  EXPECT_EQ(Momento(leitor.protNFe.dhRecbto), "2024-05-10 14:00:02");
  // Without a retCancNFe in the answer the cancellation stays at status 0, even though
  // cancellation events are present.
  EXPECT_EQ(leitor.retCancNFe.cStat, 0);

  // The list is optional, so it has to be checked before the arrow is used on it.
  ASSERT_TRUE(leitor.procEventoNFe.has_value());
  ASSERT_EQ(leitor.procEventoNFe->Count(), 2);
  // Looks at the second event, since reaching it shows that the walk got past the first one and
  // the elements nested in it. The reference points into the reader's own list, so it must not be
  // used after the second read below, which rebuilds that list.
  const TRetEventoNFe& segundo = (*leitor.procEventoNFe)[1].RetEventoNFe;
  EXPECT_EQ(segundo.InfEvento.tpEvento, pcn::TpcnTpEvento::teCancelamento);
  ASSERT_EQ(segundo.retEvento.Count(), 1);
  EXPECT_EQ(segundo.retEvento[0].RetInfEvento.cStat, 155);
  EXPECT_EQ(segundo.retEvento[0].RetInfEvento.nProt, "135240000000202");
  EXPECT_TRUE(segundo.XML.starts_with("<procEventoNFe "));

  // Read again: the event list is rebuilt, not appended to.
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.procEventoNFe->Count(), 2);
}

TEST(RetConsSitNFeTest, ProtocolAndCancellationAreReadOnlyForTheirStatuses) {
  const std::string protocolo = ProtNFe(kChaveA, 101, "135240000000101", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
  // Its protocol number ends in 301 and the authorisation's in 101, so a number read from the
  // wrong group is noticed.
  const std::string cancelamento =
      "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><cStat>101</cStat>"
      "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>" +
      std::string(kChaveA) +
      "</chNFe><dhRecbto>2024-05-10T15:00:00-03:00</dhRecbto><nProt>135240000000301</nProt></infCanc></retCancNFe>";
  struct Caso {
    int cStat;
    bool comProtocolo;
    bool comCancelamento;
  };
  // Both groups are in the text every time and only the answer's status changes. With 217 and 999
  // neither is read, with 110 only the protocol, and with 101 and 155 both.
  for (const Caso& caso : std::vector<Caso>{
           {217, false, false}, {999, false, false}, {110, true, false}, {101, true, true}, {155, true, true}}) {
    SCOPED_TRACE(caso.cStat);
    TRetConsSitNFe leitor;
    leitor.Leitor.SetArquivo(RetConsSit(caso.cStat, protocolo + cancelamento));
    EXPECT_TRUE(leitor.LerXml());
    EXPECT_EQ(leitor.cStat, caso.cStat);
    EXPECT_EQ(leitor.protNFe.nProt, caso.comProtocolo ? "135240000000101" : "");
    // The kept text follows the same rule as the fields: where the status does not call for a
    // protocol, its XML stays empty too.
    EXPECT_EQ(leitor.XMLprotNFe.empty(), !caso.comProtocolo);
    EXPECT_EQ(leitor.retCancNFe.cStat, caso.comCancelamento ? 101 : 0);
    EXPECT_EQ(leitor.retCancNFe.nProt, caso.comCancelamento ? "135240000000301" : "");
    EXPECT_EQ(leitor.retCancNFe.chNFE, caso.comCancelamento ? kChaveA : "");
    // After a read the list exists even when the answer has no event, so no events means an empty
    // list and not an absent one.
    ASSERT_TRUE(leitor.procEventoNFe.has_value());
    EXPECT_EQ(leitor.procEventoNFe->Count(), 0);
  }
}

// A missing tpAmb reads as production, the converter's first value.
TEST(RetConsSitNFeTest, MissingEnvironmentReadsAsProduction) {
  TRetConsSitNFe leitor;
  // Set to the other value first, so that finding production afterwards shows the read wrote the
  // field and did not merely leave it alone.
  leitor.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  leitor.Leitor.SetArquivo("<retConsSitNFe versao=\"4.00\"><cStat>217</cStat></retConsSitNFe>");
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(leitor.tpAmb, pcn::TpcnTipoAmbiente::taProducao);
}

// Without its root nothing changes; a date that does not parse ends the read with false and
// keeps what was read before it.
template <class Resposta>
void ConferirRaizAusenteEDataRuim(const Resposta& modelo, bool (Resposta::*ler)(), const std::string& comDataRuim) {
  // The 7 is a marker that none of the answers used here carries. The root given below belongs to
  // a reader that is not tested through this function, so its 107 must not get in and the marker
  // must survive.
  Resposta semRaiz = modelo;
  semRaiz.cStat = 7;
  EXPECT_FALSE(teste::Ler(semRaiz, ler, "<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
  EXPECT_EQ(semRaiz.cStat, 7);

  Resposta dataRuim = modelo;
  dataRuim.cStat = 7;
  EXPECT_FALSE(teste::Ler(dataRuim, ler, comDataRuim));
  // The opposite check: the marker has to be gone and the reason filled in, which shows that the
  // status and reason were stored before the bad date ended the read. A caller that gets false may
  // thus hold a partly filled reader.
  EXPECT_NE(dataRuim.cStat, 7);
  EXPECT_NE(dataRuim.xMotivo, "");
}

// A consult answer's protocol is its own: read inside the answer's element only, from the
// fields named exactly as the schema names them, whatever markup that holds no element
// stands beside them.
TEST(RetConsSitNFeTest, OnlyTheAnswersOwnProtocolIsRead) {
  const std::string protocolo = ProtNFe(kChaveA, 100, "135240000000101", "AAAA");
  const std::string nProt = "<nProt>135240000000101</nProt>";
  // Turns the protocol's status into 539 while the answer around it still says 100. The case with
  // capitals needs this contrast, since taking CSTAT for cStat would turn a refusal into an
  // authorisation.
  const std::string negado = util::ReplaceAll(protocolo, "<cStat>100</cStat>", "<cStat>539</cStat>");
  // A protocol status of 0 means that no protocol may be read; the number and the kept text must
  // then be empty as well. The number in the comment, 135249999999999, and the protocols outside
  // the answer or in CDATA are decoys that a plain text search would find.
  const struct {
    const char* nome;
    std::string resposta;
    int cStatProtocolo;
    const char* nProt;
  } casos[] = {
      {"as written", RetConsSit(100, protocolo), 100, "135240000000101"},
      {"a protocol number inside a comment before it",
       RetConsSit(100, util::ReplaceAll(protocolo, nProt, "<!-- <nProt>135249999999999</nProt> -->" + nProt)), 100,
       "135240000000101"},
      {"a status in capitals before the status",
       RetConsSit(100, util::ReplaceAll(negado, "<cStat>539</cStat>", "<CSTAT>100</CSTAT><cStat>539</cStat>")), 539,
       "135240000000101"},
      {"a protocol after the answer's end", RetConsSit(100, "") + protocolo, 0, ""},
      {"a protocol before the answer", protocolo + RetConsSit(100, ""), 0, ""},
      {"a protocol inside CDATA", RetConsSit(100, "<![CDATA[" + protocolo + "]]>"), 0, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRetConsSitNFe leitor;
    // The reader's own failure text is printed when the read is refused, since false alone does
    // not tell the cause.
    EXPECT_TRUE(teste::Ler(leitor, &TRetConsSitNFe::LerXml, caso.resposta)) << leitor.failure;
    EXPECT_EQ(leitor.cStat, 100);
    EXPECT_EQ(leitor.protNFe.cStat, caso.cStatProtocolo);
    EXPECT_EQ(leitor.protNFe.nProt, caso.nProt);
    EXPECT_EQ(leitor.XMLprotNFe.empty(), caso.cStatProtocolo == 0);
  }

  // The same rule for a receipt: the protocol of kChaveB stands after the closing tag of the
  // answer, so only that of kChaveA counts.
  TRetConsReciDFe recibo("NFe");
  EXPECT_TRUE(teste::Ler(recibo, &TRetConsReciDFe::LerXML,
                         RetConsReci(104, protocolo) + ProtNFe(kChaveB, 100, "135240000000102", "BBBB")));
  ASSERT_EQ(recibo.ProtDFe.Count(), 1) << "a receipt's protocols are the ones inside it";
  EXPECT_EQ(recibo.ProtDFe[0].chDFe, kChaveA);
}

// An event of the answer read only in part is no event to decide on: the whole answer fails
// and says which event.
TEST(RetConsSitNFeTest, AnEventThatCannotBeReadFailsTheAnswer) {
  // The 99th day spoils the registration time that ProcEventoNFe writes. If that builder's fixed
  // time changes, nothing is replaced here, the event stays readable and the next check fails.
  const std::string evento = util::ReplaceAll(ProcEventoNFe(kChaveA, 1, 135, "135240000000201"),
                                              "2024-05-10T15:00:02-03:00", "2024-05-99T15:00:02-03:00");
  TRetConsSitNFe leitor;
  EXPECT_FALSE(teste::Ler(leitor, &TRetConsSitNFe::LerXml, RetConsSit(101, evento)));
  // Compares only the beginning of the message, which names the event. The cause after the colon
  // may be worded freely.
  EXPECT_TRUE(leitor.failure.starts_with("procEventoNFe 1: ")) << leitor.failure;
}

TEST(RespostasAutorizacaoTest, MissingRootAndBadDate) {
  {
    SCOPED_TRACE("retEnviNFe");
    // The status and reason stand before the date, as the shared check needs them to be stored by
    // the time the date fails on its letters.
    ConferirRaizAusenteEDataRuim(TretEnvNFe(), &TretEnvNFe::LerXml,
                                 "<retEnviNFe versao=\"4.00\"><cStat>103</cStat><xMotivo>Recebido</xMotivo>"
                                 "<dhRecbto>10/05/2024 aa:00:00</dhRecbto></retEnviNFe>");
  }
  {
    SCOPED_TRACE("retConsReciNFe");
    std::string protocolo = ProtNFe(kChaveA, 100, "135240000000101", "x");
    // Replaces the ten characters of the date with a day that does not exist. Here the bad date
    // sits in a protocol, so the failure has to pass from the group up to the whole receipt, after
    // the receipt's own status was read.
    protocolo.replace(protocolo.find("2024-05-10"), 10, "2024-05-99");
    ConferirRaizAusenteEDataRuim(TRetConsReciDFe("NFe"), &TRetConsReciDFe::LerXML, RetConsReci(104, protocolo));
  }
  {
    SCOPED_TRACE("retConsSitNFe");
    // A date made of proper digits that the calendar does not have, as February has no 30th day.
    ConferirRaizAusenteEDataRuim(TRetConsSitNFe(), &TRetConsSitNFe::LerXml,
                                 "<retConsSitNFe versao=\"4.00\"><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
                                 "<dhRecbto>2024-02-30T10:00:00-03:00</dhRecbto></retConsSitNFe>");
  }
}

// The fields an answer is decided on are read only in the schema's form: a status of three
// digits, a key of 44, an environment "1" or "2" in a protocol. Any other text ends the
// read with false and never reads as the status or key it merely contains.
TEST(RespostasAutorizacaoTest, StatusKeyAndEnvironmentOutsideTheSchemasFormRefuseTheAnswer) {
  // An empty `de` leaves the answer as built. The expected statuses are 0 where nothing may be
  // kept, and `protocoloValido` says whether the protocol would be accepted inside a receipt,
  // whatever was done to the answer around it.
  struct Caso {
    const char* nome;
    std::string de;    // the text of the answer ...
    std::string para;  // ... replaced by this
    bool lida;
    int cStat;
    int cStatProtocolo;
    bool protocoloValido;  // the protocol element alone
  };
  const std::string chave = kChaveA;
  // The text to replace reaches into the next element in order to pick one of two equal fields:
  // followed by "Situacao" the status is the answer's, followed by "Autorizado" it is the
  // protocol's. A bad answer status leaves both statuses at 0. A bad protocol keeps the answer's
  // 100 and drops the protocol. A bad answer key also keeps the 100 but loses a protocol that is
  // itself valid.
  const std::vector<Caso> casos = {
      {"as written", "", "", true, 100, 100, true},
      {"blanks around the status", "<cStat>100</cStat><xMotivo>Situacao", "<cStat> 100 </cStat><xMotivo>Situacao", true,
       100, 100, true},
      {"status 1.00", "<cStat>100</cStat><xMotivo>Situacao", "<cStat>1.00</cStat><xMotivo>Situacao", false, 0, 0, true},
      {"status -100", "<cStat>100</cStat><xMotivo>Situacao", "<cStat>-100</cStat><xMotivo>Situacao", false, 0, 0, true},
      {"status 0100", "<cStat>100</cStat><xMotivo>Situacao", "<cStat>0100</cStat><xMotivo>Situacao", false, 0, 0, true},
      {"status in words", "<cStat>100</cStat><xMotivo>Situacao", "<cStat>Rejeicao 1 0 0</cStat><xMotivo>Situacao",
       false, 0, 0, true},
      {"protocol status 1.00", "<cStat>100</cStat><xMotivo>Autorizado", "<cStat>1.00</cStat><xMotivo>Autorizado", false,
       100, 0, false},
      {"protocol without status", "<cStat>100</cStat><xMotivo>Autorizado", "<xMotivo>Autorizado", false, 100, 0, false},
      {"protocol key behind a path", "<chNFe>" + chave + "</chNFe><dhRecbto>2024-05-10T14",
       "<chNFe>../../x" + chave + "</chNFe><dhRecbto>2024-05-10T14", false, 100, 0, false},
      {"answer key behind a path", "<chNFe>" + chave + "</chNFe><protNFe",
       "<chNFe>../../x" + chave + "</chNFe><protNFe", false, 100, 0, true},
      {"protocol without environment", "<infProt Id=\"ID135240000000101\"><tpAmb>2</tpAmb>",
       "<infProt Id=\"ID135240000000101\">", false, 100, 0, false},
      {"protocol environment 02", "<infProt Id=\"ID135240000000101\"><tpAmb>2</tpAmb>",
       "<infProt Id=\"ID135240000000101\"><tpAmb>02</tpAmb>", false, 100, 0, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::string resposta = RetConsSit(100, ProtNFe(kChaveA, 100, "135240000000101", "AAAA"));
    if (!caso.de.empty()) {
      // Makes sure that the case still matches the builder's text. If it did not, the position
      // passed to replace would be out of range and the test would end in an exception instead of
      // a clear failure.
      ASSERT_NE(resposta.find(caso.de), std::string::npos);
      resposta.replace(resposta.find(caso.de), caso.de.size(), caso.para);
    }
    TRetConsSitNFe leitor;
    leitor.Leitor.SetArquivo(resposta);
    EXPECT_EQ(leitor.LerXml(), caso.lida);
    EXPECT_EQ(leitor.cStat, caso.cStat);
    EXPECT_EQ(leitor.protNFe.cStat, caso.cStatProtocolo);
    // The kept XML must go together with the status, so a refused protocol cannot live on as text
    // that a caller might store.
    EXPECT_EQ(leitor.XMLprotNFe.empty(), caso.cStatProtocolo == 0);

    // The same protocol in a receipt's answer.
    const std::size_t inicio = resposta.find("<protNFe");
    const std::size_t fim = resposta.find("</protNFe>");
    if (inicio == std::string::npos || fim == std::string::npos) continue;
    TRetConsReciDFe recibo("NFe");
    // The 10 is the length of the closing tag, so the piece cut out ends just behind it. It
    // includes the change if that was made inside the protocol.
    recibo.Leitor.SetArquivo(RetConsReci(104, resposta.substr(inicio, fim + 10 - inicio)));
    // Here the two readers may differ. With the answer's status at 1.00 the query above is
    // refused, yet its protocol is untouched and the receipt accepts it.
    EXPECT_EQ(recibo.LerXML(), caso.protocoloValido);
    // A refused protocol is not added to the list, so a caller that ignores the result finds no
    // half-read item there.
    EXPECT_EQ(recibo.ProtDFe.Count(), caso.protocoloValido ? 1 : 0);
  }
}

}  // namespace
}  // namespace nfe
