// The readers of the tax service's answers on answers shaped like the service's, each
// changed in a way XML allows (white space after every element name, comments, processing
// instructions, CDATA sections, line ends, apostrophes, character references, a namespace
// prefix), read field by field against what the unchanged answer gives.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "compactacao_teste.h"
#include "dfe/soap_answer.h"
#include "mensagens_teste.h"
#include "nfe/answer_reading.h"
#include "nfe/ret_adm_csc_nfce.h"
#include "nfe/ret_cons_cad.h"
#include "nfe/ret_cons_reci_dfe.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/ret_dist_dfe_int.h"
#include "nfe/ret_env_nfe.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/ret_inut_nfe.h"
#include "respostas_teste.h"
#include "testsupport/xml_forms.h"

namespace nfe {
namespace {

using Mudanca = std::function<std::string(const std::string&)>;

// Puts a bar after each field, not just between fields, so an empty one still leaves a mark: "a",
// "" and "b" give "a||b|". A value read into the neighbouring field therefore changes the text,
// and so does a repeated group that was lost.
std::string Juntar(const std::vector<std::string>& campos) {
  std::string texto;
  for (const std::string& campo : campos) texto += campo + "|";
  return texto;
}

// Turns the protocol of a status query's answer into one text, status and date-time included, so
// that a single string comparison covers it. The receipt's protocols are items of another type
// with other field names, and their table entry joins them itself.
std::string Protocolo(const pcn::TProcNFe& p) {
  return Juntar(
      {p.infProtId, p.chNFe, p.nProt, p.digVal, std::to_string(p.cStat), p.xMotivo, teste::Momento(p.dhRecbto)});
}

// Shared by the batch answer and the registered event, as both keep their answered events in
// retEvento. An event without Id or nProt should leave empty places between the bars, so values
// carried over from the event before it would show.
std::string Evento(const TRetInfEvento& e) {
  return Juntar({e.Id, std::to_string(e.cStat), e.xMotivo, e.chNFe, e.xEvento, std::to_string(e.nSeqEvento),
                 teste::Momento(e.dhRegEvento), e.nProt});
}

// What a reader read, as one text of its fields.
using Leitura = std::function<std::string(const std::string&)>;

// Pairs the building of an answer with its reading. The builder receives the change instead of
// returning a finished text, because one answer holds compressed documents that have to be changed
// before they are packed.
struct Resposta {
  const char* nome;
  std::function<std::string(const Mudanca&)> texto;  // the answer with the change applied
  Leitura ler;
};

// Each reading function makes its own reader, so nothing kept from one read can reach the next. It
// also expects the read to return true, which reports a refused answer even where the joined
// fields happen to agree.
std::vector<Resposta> Respostas() {
  return {
      {"retConsStatServ", [](const Mudanca& m) { return m(teste::RetConsStatServ("<xObs>Normal</xObs>")); },
       [](const std::string& xml) {
         TRetConsStatServ r("");
         EXPECT_TRUE(teste::Ler(r, &TRetConsStatServ::LerXml, xml));
         return Juntar({std::to_string(r.cStat), r.xMotivo, r.versao, std::to_string(r.tMed), r.xObs,
                        teste::Momento(r.dhRecbto)});
       }},
      {"retConsSitNFe",
       [](const Mudanca& m) {
         return m(teste::RetConsSit(100, teste::ProtNFe(teste::kChaveA, 100, "135240000000101", "AAAA=")));
       },
       [](const std::string& xml) {
         TRetConsSitNFe r;
         EXPECT_TRUE(teste::Ler(r, &TRetConsSitNFe::LerXml, xml));
         return Juntar({std::to_string(r.cStat), r.xMotivo, r.chNfe, Protocolo(r.protNFe)});
       }},
      {"retConsReciNFe",
       [](const Mudanca& m) {
         // The two protocols differ in key, status, number and digest. A reader that stops after
         // the first, or gives the first one twice, produces another text than the unchanged
         // answer does.
         return m(teste::RetConsReci(104, teste::ProtNFe(teste::kChaveA, 100, "135240000000101", "AAAA=") +
                                              teste::ProtNFe(teste::kChaveB, 302, "135240000000102", "BBBB=")));
       },
       [](const std::string& xml) {
         TRetConsReciDFe r("NFe");
         EXPECT_TRUE(teste::Ler(r, &TRetConsReciDFe::LerXML, xml));
         std::string texto = Juntar({std::to_string(r.cStat), r.xMotivo, r.nRec, r.xMsg});
         for (int i = 0; i < r.ProtDFe.Count(); ++i)
           texto += Juntar({r.ProtDFe[i].Id, r.ProtDFe[i].chDFe, r.ProtDFe[i].nProt, r.ProtDFe[i].digVal,
                            std::to_string(r.ProtDFe[i].cStat)});
         return texto;
       }},
      {"retEnviNFe", [](const Mudanca& m) { return m(teste::RetEnviNFe()); },
       [](const std::string& xml) {
         TretEnvNFe r;
         EXPECT_TRUE(teste::Ler(r, &TretEnvNFe::LerXml, xml));
         return Juntar({std::to_string(r.cStat), r.xMotivo, r.infRec.nRec, std::to_string(r.infRec.tMed)});
       }},
      {"retEnvEvento",
       [](const Mudanca& m) {
         // The second event is built with an empty id and an empty nProt, which leaves out the
         // attribute and the element. A changed form must not make the reader fill them from the
         // first event.
         return m(teste::RetEnvEvento(
             teste::RetEvento(teste::InfEventoResposta("ID135240000000301", 135, teste::kChaveA, "",
                                                       "2024-05-10T15:00:02-03:00", "135240000000301")) +
             teste::RetEvento(teste::InfEventoResposta("", 573, teste::kChaveB, "", "2024-05-10T15:00:03-03:00", ""))));
       },
       [](const std::string& xml) {
         TRetEventoNFe r;
         EXPECT_TRUE(teste::Ler(r, &TRetEventoNFe::LerXml, xml));
         std::string texto = Juntar({std::to_string(r.cStat), r.xMotivo, std::to_string(r.idLote)});
         for (int i = 0; i < r.retEvento.Count(); ++i) texto += Evento(r.retEvento[i].RetInfEvento);
         return texto;
       }},
      {"procEventoNFe",
       [](const Mudanca& m) { return m(teste::ProcEventoNFe(teste::kChaveA, 1, 135, "135240000000301")); },
       [](const std::string& xml) {
         // The same reader class takes this root as well as retEnvEvento. Here the signed request
         // inside the event counts too, so its id and key and the signature's digest and URI are
         // joined before the answered events.
         TRetEventoNFe r;
         EXPECT_TRUE(teste::Ler(r, &TRetEventoNFe::LerXml, xml));
         std::string texto = Juntar({r.InfEvento.id, r.InfEvento.chNFe, r.signature.DigestValue, r.signature.URI});
         for (int i = 0; i < r.retEvento.Count(); ++i) texto += Evento(r.retEvento[i].RetInfEvento);
         return texto;
       }},
      {"retInutNFe", [](const Mudanca& m) { return m(teste::RetInutNFe(102, 35, "<CNPJ>11222333000181</CNPJ>")); },
       [](const std::string& xml) {
         TRetInutNFe r;
         EXPECT_TRUE(teste::Ler(r, &TRetInutNFe::LerXml, xml));
         // With the arguments used above, the text ends in "10|12|354240000000001|": the number
         // range is fixed in the builder and the protocol number starts with the state code 35.
         return Juntar({std::to_string(r.cStat), r.xMotivo, r.Id, r.CNPJ, std::to_string(r.nNFIni),
                        std::to_string(r.nNFFin), r.nProt});
       }},
      {"retConsCad",
       [](const Mudanca& m) {
         // Both registrations have the same CNPJ, IE and address and differ only in the name, so
         // xNome is the field that tells a second registration from a repeated first one.
         return m(teste::RetConsCad(
             teste::kCNPJ, teste::InfCad(teste::kCNPJ, "MERCADO A") + teste::InfCad(teste::kCNPJ, "MERCADO B")));
       },
       [](const std::string& xml) {
         TRetConsCad r;
         EXPECT_TRUE(teste::Ler(r, &TRetConsCad::LerXML, xml));
         std::string texto = Juntar({std::to_string(r.cStat), r.xMotivo, r.UF});
         for (int i = 0; i < r.InfCad.Count(); ++i)
           texto += Juntar({r.InfCad[i].IE, r.InfCad[i].xNome, r.InfCad[i].xLgr, std::to_string(r.InfCad[i].cMun)});
         return texto;
       }},
      {"retAdmCscNFCe",
       [](const Mudanca& m) {
         return m(teste::RetAdmCscNFCe(150, "1",
                                       "<dadosCsc><idCsc>1</idCsc><codigoCsc>ABC</codigoCsc></dadosCsc>"
                                       "<dadosCsc><idCsc>2</idCsc><codigoCsc>DEF</codigoCsc></dadosCsc>"));
       },
       [](const std::string& xml) {
         TRetAdmCSCNFCe r;
         EXPECT_TRUE(teste::Ler(r, &TRetAdmCSCNFCe::LerXml, xml));
         std::string texto = Juntar({std::to_string(r.cStat), r.xMotivo});
         for (int i = 0; i < r.dadosCsc.Count(); ++i)
           texto += Juntar({std::to_string(r.dadosCsc[i].idCsc), r.dadosCsc[i].codigoCsc});
         return texto;
       }},
      {"retDistDFeInt",
       [](const Mudanca& m) {
         // The change is applied three times: to each of the two summaries before compression, and
         // to the answer around them. Once packed and in Base64 the summaries are out of reach of
         // a change to the text, and the outer change alone would leave their readers untested.
         return m(teste::RetDistDFeInt(
             138, teste::DocZip("000000000000010", "resNFe_v1.01.xsd", teste::Gzip(m(teste::ResNFe(teste::kChaveA)))) +
                      teste::DocZip("000000000000011", "resEvento_v1.01.xsd",
                                    teste::Gzip(m(teste::ResEvento(teste::kChaveB))))));
       },
       [](const std::string& xml) {
         TRetDistDFeInt r("NFe");
         EXPECT_TRUE(teste::Ler(r, &TRetDistDFeInt::LerXml, xml));
         std::string texto = Juntar({std::to_string(r.cStat), r.xMotivo, r.ultNSU, r.maxNSU});
         // Prints the document fields and the event fields of every entry, whichever kind it
         // holds, so a summary read into the wrong member changes the text.
         for (int i = 0; i < r.docZip.Count(); ++i)
           texto += Juntar({r.docZip[i].NSU, r.docZip[i].resDFe.chDFe, r.docZip[i].resDFe.xNome,
                            r.docZip[i].resDFe.nProt, r.docZip[i].resEvento.chDFe, r.docZip[i].resEvento.nProt});
         return texto;
       }},
  };
}

TEST(RespostasEmFormasLegais, WhiteSpaceAfterEveryElementNameReadsAsTheAnswerItself) {
  for (const Resposta& resposta : Respostas()) {
    // The expected text comes from the same builder and reader with a change that does nothing.
    // The test thus asks for equal readings and not for particular values, which the tests of the
    // single readers check.
    const std::string esperado = resposta.ler(resposta.texto([](const std::string& xml) { return xml; }));
    // Guards the comparison: an expected text without a single bar would mean that no field was
    // joined, and two such texts would agree without proving anything.
    ASSERT_NE(esperado.find("|"), std::string::npos) << resposta.nome;
    for (const auto& forma : testsupport::kSpacesAfterNames) {
      SCOPED_TRACE(std::string(resposta.nome) + " / " + forma.name);
      // Holds the form by reference, which is enough because the change is used up within this
      // turn of the loop.
      const Mudanca mudar = [&forma](const std::string& xml) {
        return testsupport::WithSpaceAfterNames(xml, forma.afterName);
      };
      EXPECT_EQ(resposta.ler(resposta.texto(mudar)), esperado);
    }
  }
}

TEST(RespostasEmFormasLegais, EveryRandomLegalFormReadsAsTheAnswerItself) {
  // The fixed seed gives the same numbers in every run, so a failure can be repeated. The
  // generator is shared by all answers and forms, so adding or moving an entry of either table
  // changes the forms that later entries get.
  std::mt19937 random(60);
  for (const Resposta& resposta : Respostas()) {
    const std::string esperado = resposta.ler(resposta.texto([](const std::string& xml) { return xml; }));
    for (const auto& forma : testsupport::kRandomForms) {
      SCOPED_TRACE(std::string(resposta.nome) + " / " + forma.name);
      // The generator is captured by reference and moves on with each call. The distribution
      // answer calls the change three times, so its summaries and its outer text draw different
      // numbers.
      EXPECT_EQ(resposta.ler(resposta.texto([&](const std::string& xml) { return forma.make(xml, random); })),
                esperado);
    }
  }
}

// A prefix bound to the answer's namespace is taken off on the answer's road, before a reader.
TEST(RespostasEmFormasLegais, APrefixOfTheAnswersNamespaceReadsAsTheAnswerItself) {
  for (const Resposta& resposta : Respostas()) {
    SCOPED_TRACE(resposta.nome);
    const std::string esperado = resposta.ler(resposta.texto([](const std::string& xml) { return xml; }));
    // Adds the prefix and takes it off again before the reader sees the text, so what is compared
    // is the result of DocumentAnswer. The address given to it has to be the namespace the
    // builders write on their roots. The summaries in the distribution answer go through the same
    // two steps before they are compressed.
    EXPECT_EQ(resposta.ler(resposta.texto([](const std::string& xml) {
      return dfe::DocumentAnswer(testsupport::WithPrefix(xml, "ns2"), {"http://www.portalfiscal.inf.br/nfe", "NF-e"});
    })),
              esperado);
  }
}

}  // namespace
}  // namespace nfe
