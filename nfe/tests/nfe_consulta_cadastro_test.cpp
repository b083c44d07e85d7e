// Taxpayer register queries over TLS against the stand-in SEFAZ: by state registration,
// CNPJ and CPF, the NF-e's register address also for an NFC-e component, and Mato
// Grosso's request inside its operation's element.
#include <gtest/gtest.h>

#include "nfe/nfe_consulta_cadastro.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"

namespace nfe_test {
namespace {

constexpr const char* kCadastroSP = "/ws/cadconsultacadastro4.asmx";
constexpr const char* kCadastroMT = "/nfews/v2/services/CadConsultaCadastro4";

class ConsultaCadastroTest : public SefazNFCeTest {
 protected:
  using SefazNFCeTest::SefazNFCeTest;
  // Returns the component's own client, not a new one, so the UF and identifiers set by one case
  // are still there in the next.
  TNFeConsultaCadastro& Servico() { return componente->WebServices().ConsultaCadastro(); }
};

TEST_F(ConsultaCadastroTest, ATaxpayerIsFoundByStateRegistrationCnpjOrCpf) {
  sefaz->RegisterTaxpayer({"SP", "11222333000181", "", "110042490114", "EMPRESA TESTE LTDA"});
  sefaz->RegisterTaxpayer({"SP", "", "11144477735", "244000010115", "PRODUTOR TESTE"});
  struct Caso {
    std::string nome;
    // A pointer to the setter under test, so one loop body serves all three identifiers.
    void (TNFeConsultaCadastro::*definir)(const std::string&);
    std::string valor;
    std::string campo;
    std::string xNome;
  };
  const std::vector<Caso> casos = {
      {"IE", &TNFeConsultaCadastro::SetIE, "110042490114", "<IE>110042490114</IE>", "EMPRESA TESTE LTDA"},
      {"CNPJ", &TNFeConsultaCadastro::SetCNPJ, "11222333000181", "<CNPJ>11222333000181</CNPJ>", "EMPRESA TESTE LTDA"},
      {"CPF", &TNFeConsultaCadastro::SetCPF, "11144477735", "<CPF>11144477735</CPF>", "PRODUTOR TESTE"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFeConsultaCadastro& servico = Servico();
    // The previous case left SP here. Clearing it makes each case prove that an empty UF is filled
    // in before the request is written.
    servico.UF.clear();
    (servico.*caso.definir)(caso.valor);

    ASSERT_TRUE(servico.Executar());

    EXPECT_EQ(servico.cStat(), 111);
    EXPECT_EQ(servico.Msg(), servico.xMotivo());
    EXPECT_EQ(servico.UF, "SP");
    EXPECT_FALSE(servico.DhCons().IsEmpty());
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(servico.RetConsCad().InfCad.Count(), 1);
    EXPECT_EQ(servico.RetConsCad().InfCad[0].xNome, caso.xNome);
    const std::string pedido = UltimoPedido(kCadastroSP);
    // The text runs unbroken from infCons to its closing tag, so an identifier left over from the
    // previous case would make the search fail.
    EXPECT_NE(pedido.find("<infCons><xServ>CONS-CAD</xServ><UF>SP</UF>" + caso.campo + "</infCons>"), std::string::npos)
        << pedido;
    EXPECT_NE(pedido.find("<soap12:Body><nfeDadosMsg"), std::string::npos);
    EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
  }
}

TEST_F(ConsultaCadastroTest, EachIdentifierGivenEmptiesTheOtherTwo) {
  TNFeConsultaCadastro& servico = Servico();
  servico.SetCNPJ("11222333000181");
  // An empty value is not an identifier given: it leaves the CNPJ in place. Only a setter called
  // with a value empties the other two.
  servico.SetIE("");
  EXPECT_EQ(servico.CNPJ(), "11222333000181");
  servico.SetCPF("11144477735");
  EXPECT_EQ(servico.CNPJ(), "");
  servico.SetIE("110042490114");
  EXPECT_EQ(servico.CPF(), "");
  servico.SetCNPJ("11222333000181");
  EXPECT_EQ(servico.IE(), "");
  EXPECT_EQ(servico.CPF(), "");
}

TEST_F(ConsultaCadastroTest, AnUnknownTaxpayerIsNoSuccessAndCarriesTheReason) {
  struct Caso {
    std::string nome;
    void (TNFeConsultaCadastro::*definir)(const std::string&);
    std::string valor;
    int cStat;
  };
  // No taxpayer is registered in this test, and the code expected depends on which identifier was
  // asked for.
  const std::vector<Caso> casos = {
      {"IE", &TNFeConsultaCadastro::SetIE, "110042490114", 261},
      {"CNPJ", &TNFeConsultaCadastro::SetCNPJ, "11222333000181", 259},
      {"CPF", &TNFeConsultaCadastro::SetCPF, "11144477735", 264},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TNFeConsultaCadastro& servico = Servico();
    (servico.*caso.definir)(caso.valor);
    // A refusal by the register is reported by the return value, with the code and message left on
    // the client; no exception is expected.
    EXPECT_FALSE(servico.Executar());
    EXPECT_EQ(servico.cStat(), caso.cStat);
    EXPECT_FALSE(servico.Msg().empty());
  }
}

class ConsultaCadastroMTTest : public ConsultaCadastroTest {
 protected:
  // Static because it is called to build the base class's argument, before any part of the fixture
  // exists.
  static sefaz_standin::SefazOptions MatoGrosso() {
    sefaz_standin::SefazOptions opcoes;
    opcoes.cUF = 51;
    return opcoes;
  }
  ConsultaCadastroMTTest() : ConsultaCadastroTest(MatoGrosso()) {}
};

// Mato Grosso's register takes the request inside consultaCadastro; the body element is
// the usual one again for the next client.
TEST_F(ConsultaCadastroMTTest, MatoGrossoGetsTheRequestInsideItsOperationsElement) {
  sefaz->RegisterTaxpayer({"MT", "11222333000181", "", "131234567", "EMPRESA MT LTDA"});
  TNFeConsultaCadastro& servico = Servico();
  // Lower case and punctuation are given on purpose: the request below must carry MT and the
  // fourteen bare digits, which is also how the taxpayer was registered.
  servico.UF = "mt";
  servico.SetCNPJ("11.222.333/0001-81");

  ASSERT_TRUE(servico.Executar());

  EXPECT_EQ(servico.cStat(), 111);
  EXPECT_EQ(servico.RetConsCad().InfCad[0].xNome, "EMPRESA MT LTDA");
  const std::string pedido = UltimoPedido(kCadastroMT);
  // One unbroken text from the Body's opening to its end pins the nesting. The service namespace
  // is declared on consultaCadastro, and nfeDadosMsg inside it carries no declaration of its own.
  EXPECT_NE(pedido.find("<soap12:Body><consultaCadastro xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                        "CadConsultaCadastro4\"><nfeDadosMsg><ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                        "versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>MT</UF><CNPJ>11222333000181</CNPJ>"
                        "</infCons></ConsCad></nfeDadosMsg></consultaCadastro></soap12:Body>"),
            std::string::npos)
      << pedido;
  EXPECT_EQ(servico.BodyElement(), "nfeDadosMsg");
}

}  // namespace
}  // namespace nfe_test
