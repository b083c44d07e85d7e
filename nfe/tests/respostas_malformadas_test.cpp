// The answer readers on texts cut short or malformed: a read never raises, and a walk over
// repeated groups stops at the first one left open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compactacao_teste.h"
#include "mensagens_teste.h"
#include "nfe/inut_nfe.h"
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

namespace nfe {
namespace {

using teste::kChaveA;
using teste::kChaveB;

// One reader with a complete answer that it accepts. The reader is hidden behind a function from
// text to result, so that classes without a common base can stand in one table.
struct Leitura {
  std::string nome;
  std::function<bool(const std::string&)> ler;
  std::string resposta;
};

// A fresh copy of `modelo` reads each text.
template <class Resposta>
std::function<bool(const std::string&)> Leitor(const Resposta& modelo, bool (Resposta::*ler)()) {
  // Both values are captured by copy, because the returned function outlives this call and the
  // table passes temporaries as models. The captured model is constant inside the lambda, so a
  // read, which changes its reader, needs the copy made on the next line.
  return [modelo, ler](const std::string& xml) {
    Resposta leitor = modelo;
    return teste::Ler(leitor, ler, xml);
  };
}

std::vector<Leitura> Leituras() {
  // Two whole protocols, so that cuts of the receipt's answer fall before, inside and between
  // repeated groups.
  const std::string protocolos =
      teste::ProtNFe(kChaveA, 100, "135240000000101", "AAAA") + teste::ProtNFe(kChaveB, 100, "135240000000102", "EEEE");
  // The answers are chosen to hold nested, repeated and optional groups, where a cut leaves the
  // most unfinished. The stored inutNFe has a lambda of its own because its read operation takes
  // the text as an argument, while Leitor expects one that takes none.
  return {
      {"retEnvEvento", Leitor(TRetEventoNFe(), &TRetEventoNFe::LerXml),
       teste::RetEnvEvento(
           teste::RetEvento(teste::InfEventoResposta("ID135240000000011", 135, kChaveA,
                                                     "<chNFePend>" + std::string(kChaveB) + "</chNFePend>",
                                                     "2024-05-10T14:05:12-03:00", "135240000000011")) +
           teste::RetEvento(teste::InfEventoResposta("", 573, kChaveB, "", "2024-05-10T14:05:13-03:00", "")))},
      {"procEventoNFe", Leitor(TRetEventoNFe(), &TRetEventoNFe::LerXml),
       teste::ProcEventoNFe(kChaveA, 1, 135, "135240000000011")},
      {"retEnviNFe", Leitor(TretEnvNFe(), &TretEnvNFe::LerXml), teste::RetEnviNFe()},
      {"retConsReciNFe", Leitor(TRetConsReciDFe("NFe"), &TRetConsReciDFe::LerXML), teste::RetConsReci(104, protocolos)},
      {"retConsSitNFe", Leitor(TRetConsSitNFe(), &TRetConsSitNFe::LerXml),
       teste::RetConsSit(101, teste::ProtNFe(kChaveA, 101, "135240000000101", "AAAA") +
                                  teste::ProcEventoNFe(kChaveA, 1, 135, "135240000000011"))},

      {"retConsStatServ", Leitor(TRetConsStatServ(""), &TRetConsStatServ::LerXml),
       teste::RetConsStatServ("<dhRetorno>2024-05-10T18:30:00-03:00</dhRetorno><xObs>Manutencao</xObs>")},
      {"retInutNFe", Leitor(TRetInutNFe(), &TRetInutNFe::LerXml), teste::RetInutNFe(102, 51, "<CPF>52998224725</CPF>")},
      {"inutNFe guardada", [](const std::string& xml) { return TinutNFe().LerXMLFromString(xml); },
       "<ProcInutNFe versao=\"4.00\"><inutNFe versao=\"4.00\"><infInut "
       "Id=\"ID35231122233300018165001000000010000000012\">"
       "<tpAmb>2</tpAmb><cUF>35</cUF><xJust>Falha no sistema</xJust></infInut><Signature><SignedInfo><Reference "
       "URI=\"#ID\">"
       "<DigestValue>AAAA</DigestValue></Reference></SignedInfo></Signature></inutNFe>" +
           teste::RetInutNFe(102, 35, "<CNPJ>11222333000181</CNPJ>") + "</ProcInutNFe>"},
      {"retConsCad", Leitor(TRetConsCad(), &TRetConsCad::LerXML),
       teste::RetConsCad("1222333000181",
                         teste::InfCad(teste::kCNPJ, "MERCADO") + teste::InfCad(teste::kCNPJ, "FILIAL"))},
      {"retAdmCscNFCe", Leitor(TRetAdmCSCNFCe(), &TRetAdmCSCNFCe::LerXml),
       teste::RetAdmCscNFCe(150, "1",
                            "<dadosCsc><idCsc>000001</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>")},
      // A prefix holds only whole docZip entries, so this reader does not raise on them either.
      {"retDistDFeInt", Leitor(TRetDistDFeInt("NFe"), &TRetDistDFeInt::LerXml),
       teste::RetDistDFeInt(138,
                            teste::DocZip("1", "resNFe_v1.01.xsd", teste::Gzip(teste::ResNFe(kChaveA))) +
                                teste::DocZip("2", "resEvento_v1.01.xsd", teste::Zlib(teste::ResEvento(kChaveA))))},
  };
}

TEST(RespostasMalformadasTest, EveryPrefixOfAnAnswerIsReadWithoutRaising) {
  for (const Leitura& leitura : Leituras()) {
    SCOPED_TRACE(leitura.nome);
    // The whole answer must read first. Otherwise an entry that its reader refuses from the start
    // would pass the loop below without testing the cuts.
    ASSERT_TRUE(leitura.ler(leitura.resposta));
    // Lengths go 0, 5, 10 and so on below the full size, starting with the empty text. A
    // 1000-character answer is read 200 times, with cuts inside names, attributes and values as
    // well as between elements.
    for (std::size_t tamanho = 0; tamanho < leitura.resposta.size(); tamanho += 5) {
      const std::string prefixo = leitura.resposta.substr(0, tamanho);
      // The result of the read is left open, since a shortened answer may be accepted or refused.
      // Only an exception fails the test, and the prefix is then printed so that it can be read
      // again alone.
      EXPECT_NO_THROW(leitura.ler(prefixo)) << prefixo;
    }
  }
}

TEST(RespostasMalformadasTest, WalkStopsAtTheFirstGroupLeftOpen) {
  // A thousand start tags without an end tag follow one complete protocol. The walk has to keep
  // the complete one and stop at the first open one, neither adding an item for each start tag nor
  // treating the answer as unreadable.
  std::string aberto;
  for (int i = 0; i < 1000; ++i) aberto += "<protNFe>";
  TRetConsReciDFe recibo("NFe");
  recibo.Leitor.SetArquivo(teste::RetConsReci(104, teste::ProtNFe(kChaveA, 100, "135240000000101", "AAAA") + aberto));
  EXPECT_TRUE(recibo.LerXML());
  // Stops the test when the count is wrong, because the next line indexes the list.
  ASSERT_EQ(recibo.ProtDFe.Count(), 1);
  EXPECT_EQ(recibo.ProtDFe[0].chDFe, kChaveA);

  // The open groups here are infEvento elements outside a retEvento, each with an open chNFePend
  // inside. They come after one complete retEvento, so they must neither add an event nor turn the
  // result of the read to false.
  std::string eventosAbertos;
  for (int i = 0; i < 1000; ++i) eventosAbertos += "<infEvento><chNFePend>";
  TRetEventoNFe evento;
  evento.Leitor.SetArquivo(teste::RetEnvEvento(
      teste::RetEvento(teste::InfEventoResposta("", 135, kChaveA, "", "2024-05-10T14:05:12-03:00", "")) +
      eventosAbertos));
  EXPECT_TRUE(evento.LerXml());
  EXPECT_EQ(evento.retEvento.Count(), 1);
}

}  // namespace
}  // namespace nfe
