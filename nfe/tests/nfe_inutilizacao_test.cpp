// Voiding ranges of NFC-e numbers over TLS against the stand-in SEFAZ: the signed inutNFe,
// the voiding proof saved under the digits of its Id, and the refusals before and after
// sending.
#include <gtest/gtest.h>

#include <filesystem>

#include "nfe/nfe_inutilizacao.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/xml_tag.h"

namespace nfe_test {
namespace {

constexpr const char* kInutilizacao = "/ws/NFeInutilizacao4.asmx";
constexpr const char* kCNPJ = "11222333000181";
constexpr const char* kJustificativa = "Numeracao pulada por falha do sistema";

class InutilizacaoTest : public SefazNFCeTest {
 protected:
  static int Ano() { return util::Now().Decode().year; }

  // The voiding's Id: state, year, CNPJ, model, series and both numbers.
  static std::string IdEsperado(int serie, int inicial, int final) {
    auto zeros = [](int valor, std::size_t tamanho) {
      const std::string texto = std::to_string(valor);
      return std::string(tamanho - texto.size(), '0') + texto;
    };
    return "35" + std::to_string(Ano()).substr(2) + kCNPJ + "65" + zeros(serie, 3) + zeros(inicial, 9) +
           zeros(final, 9);
  }

  TNFeInutilizacao& Servico() { return componente->WebServices().Inutilizacao(); }
};

TEST_F(InutilizacaoTest, ARangeIsVoidedSignedAndItsProofSavedUnderItsId) {
  ASSERT_TRUE(
      componente->Inutilizar("11.222.333/0001-81", "  " + std::string(kJustificativa) + " ", Ano(), 1, 900, 905));

  TNFeInutilizacao& servico = Servico();
  EXPECT_EQ(servico.cStat(), 102);
  EXPECT_EQ(servico.ID(), "ID" + IdEsperado(1, 900, 905));
  EXPECT_FALSE(servico.Protocolo().empty());
  EXPECT_EQ(servico.Justificativa(), kJustificativa);
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);

  // The request as sent: no SOAP header, the range of the configured model, signed.
  const std::string pedido = UltimoPedido(kInutilizacao);
  EXPECT_EQ(pedido.find("Header>"), std::string::npos);
  EXPECT_NE(pedido.find("<mod>65</mod><serie>1</serie><nNFIni>900</nNFIni><nNFFin>905</nNFFin><xJust>" +
                        std::string(kJustificativa) + "</xJust>"),
            std::string::npos)
      << pedido;
  util::WriteFileAtomic(pasta.File("inutNFe.xml"), util::ExtrairConteudoTag(pedido, "inutNFe", true, false, false));
  EXPECT_EQ(FalhaDoArquivo(pasta.File("inutNFe.xml"), "infInut", "inutNFe_v4.00.xsd"), "");

  // The proof: the signed request and the answer, valid as a whole.
  const std::string& arquivo = servico.NomeArquivo();
  EXPECT_EQ(arquivo, pasta.File("docs") + "/" + IdEsperado(1, 900, 905) + "-procInutNFe.xml");
  ASSERT_TRUE(util::FileExists(arquivo));
  EXPECT_EQ(util::ReadTextFile(arquivo), servico.XML_ProcInutNFe());
  EXPECT_EQ(FalhaDoArquivo(arquivo, "infInut", "procInutNFe_v4.00.xsd"), "");
  EXPECT_NE(servico.XML_ProcInutNFe().find("<nProt>" + servico.Protocolo() + "</nProt>"), std::string::npos);
}

// A range voided before answers 563: its proof is saved again, with the earlier
// protocol, but the call reports the refusal.
TEST_F(InutilizacaoTest, ARangeVoidedBeforeKeepsItsProofButIsReportedAsRefused) {
  ASSERT_TRUE(componente->Inutilizar(kCNPJ, kJustificativa, Ano(), 2, 10, 12));
  const std::string protocolo = Servico().Protocolo();
  const std::string arquivo = Servico().NomeArquivo();
  std::filesystem::remove(arquivo);

  const std::string erro = Erro([&] { componente->Inutilizar(kCNPJ, kJustificativa, Ano(), 2, 10, 12); });

  EXPECT_EQ(Servico().cStat(), 563);
  EXPECT_EQ(erro, Servico().xMotivo());
  EXPECT_EQ(Servico().Protocolo(), protocolo);
  ASSERT_TRUE(util::FileExists(arquivo));
  EXPECT_EQ(FalhaDoArquivo(arquivo, "infInut", "procInutNFe_v4.00.xsd"), "");

  tratarLog = true;
  EXPECT_FALSE(componente->Inutilizar(kCNPJ, kJustificativa, Ano(), 2, 10, 12));
  EXPECT_EQ(log.back(), "ERRO: " + Servico().xMotivo());
}

TEST_F(InutilizacaoTest, ARangeHoldingAnIssuedNumberIsRefusedAndSavesNoProof) {
  NovaNFCe(701);
  ASSERT_TRUE(componente->Enviar("1", false, true, false));
  tratarLog = true;

  EXPECT_FALSE(componente->Inutilizar(kCNPJ, kJustificativa, Ano(), 1, 700, 702));

  EXPECT_EQ(Servico().cStat(), 241);
  EXPECT_TRUE(Servico().XML_ProcInutNFe().empty());
  EXPECT_FALSE(util::FileExists(pasta.File("docs") + "/" + IdEsperado(1, 700, 702) + "-procInutNFe.xml"));
}

// The justification is trimmed and counted in characters; a missing or short one and a
// CNPJ that is none stop the voiding before anything is sent, also when the host's log
// handler takes the error.
TEST_F(InutilizacaoTest, BadInputIsRefusedBeforeAnythingGoesOut) {
  struct Caso {
    std::string nome;
    std::string cnpj;
    std::string justificativa;
    std::string mensagem;
    bool peloLog;
  };
  const std::string curta = "Faltou o papel";  // 14 characters
  const std::vector<Caso> casos = {
      {"sem justificativa", kCNPJ, "   ",
       "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica", true},
      {"14 caracteres", kCNPJ, "  " + curta + "  ",
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres",
       true},
      {"14 caracteres acentuados", kCNPJ, "Numeração ação",
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres",
       true},
      {"CNPJ com digito errado", "11.222.333/0001-82", kJustificativa, "CNPJ: 11222333000182, inválido.", false},
      {"sem CNPJ", "", kJustificativa, "CNPJ: , inválido.", false},
  };
  // A valid voiding first: a later refused justification must not send its text again.
  ASSERT_TRUE(componente->Inutilizar(kCNPJ, kJustificativa, Ano(), 3, 1, 1));
  const int enviados = server->RequestCount();
  for (const Caso& caso : casos) {
    for (const bool tratado : {false, true}) {
      SCOPED_TRACE(caso.nome + (tratado ? ", tratado pelo log" : ""));
      tratarLog = tratado;
      bool resultado = true;
      const std::string erro =
          Erro([&] { resultado = componente->Inutilizar(caso.cnpj, caso.justificativa, Ano(), 3, 2, 2); });
      EXPECT_EQ(erro, tratado && caso.peloLog ? "(nenhum erro)" : caso.mensagem);
      if (tratado && caso.peloLog) {
        EXPECT_FALSE(resultado);
        EXPECT_EQ(log.back(), "ERRO: " + caso.mensagem);
      }
      EXPECT_EQ(server->RequestCount(), enviados);
    }
  }
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
}

// The client used on its own: nothing goes out without a justification or with a model
// other than 55 or 65, and fifteen characters are enough.
TEST_F(InutilizacaoTest, TheClientAloneChecksItsJustificationAndModel) {
  TNFeInutilizacao& servico = Servico();
  servico.CNPJ = kCNPJ;
  servico.Ano = Ano();
  servico.Serie = 4;
  servico.NumeroInicial = 1;
  servico.NumeroFinal = 1;
  servico.Modelo = 65;
  EXPECT_EQ(Erro([&] { servico.Executar(); }),
            "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  servico.SetJustificativa(" Faltou o papel. ");
  EXPECT_EQ(servico.Justificativa(), "Faltou o papel.");
  servico.Modelo = 1;
  EXPECT_EQ(Erro([&] { servico.Executar(); }), "Modelo Inválido: 1");
  EXPECT_EQ(server->RequestCount(), 0);
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);

  servico.Modelo = 65;
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.cStat(), 102);
}

}  // namespace
}  // namespace nfe_test
