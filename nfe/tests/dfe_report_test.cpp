#include <gtest/gtest.h>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/componente_teste.h"
#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/thrown_message.h"

namespace {

std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViNFeException>(acao, "(nenhum erro)");
}

std::unique_ptr<TZOViNFe> NovoComponente() { return TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>()); }

// A report whose print fails, to see the cancelled flag put back.
class RelatorioComFalha : public TZOViDFeDANFeReport {
 public:
  void ImprimirDANFE(const pcn::TNFe*) override {
    canceladaDuranteImpressao = Cancelada;
    throw EZOViNFeException("impressora desligada");
  }
  bool canceladaDuranteImpressao = false;
};

TEST(RelatorioDANFeTest, PrintOperationsOfTheBaseAreNotImplemented) {
  TZOViDFeDANFeReport relatorio;
  pcn::TNFe nfe;
  std::string stream;
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"ImprimirDANFE", [&] { relatorio.ImprimirDANFE(&nfe); }},
      {"ImprimirDANFE", [&] { relatorio.ImprimirDANFECancelado(nullptr); }},
      {"ImprimirDANFEResumido", [&] { relatorio.ImprimirDANFEResumido(nullptr); }},
      {"ImprimirDANFEPDF", [&] { relatorio.ImprimirDANFEPDF(nullptr); }},
      {"ImprimirDANFEPDF", [&] { relatorio.ImprimirDANFEPDF(stream, nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { relatorio.ImprimirDANFEResumidoPDF(nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { relatorio.ImprimirDANFEResumidoPDF(stream, nullptr); }},
      {"ImprimirEVENTO", [&] { relatorio.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { relatorio.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { relatorio.ImprimirEVENTOPDF(stream, nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { relatorio.ImprimirINUTILIZACAO(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { relatorio.ImprimirINUTILIZACAOPDF(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { relatorio.ImprimirINUTILIZACAOPDF(stream, nullptr); }},
  };
  for (const auto& [operacao, acao] : casos) {
    SCOPED_TRACE(operacao);
    EXPECT_EQ(Erro(acao), std::string(operacao) + " não implementado em: TZOViDFeDANFeReport");
  }
  EXPECT_EQ(relatorio.TipoDANFE(), pcn::TpcnTipoImpressao::tiRetrato);
}

TEST(RelatorioDANFeTest, CancelledFlagIsResetAfterAFailingPrint) {
  RelatorioComFalha relatorio;
  EXPECT_EQ(Erro([&] { relatorio.ImprimirDANFECancelado(nullptr); }), "impressora desligada");
  EXPECT_TRUE(relatorio.canceladaDuranteImpressao);
  EXPECT_FALSE(relatorio.Cancelada);
}

TEST(RelatorioDANFeTest, LinkIsKeptOnBothSides) {
  auto componente = NovoComponente();
  auto outro = NovoComponente();
  nfe_test::RelatorioGravador primeiro, segundo;

  primeiro.SetZOViNFe(componente.get());
  EXPECT_EQ(componente->DANFE(), &primeiro);
  EXPECT_EQ(primeiro.ZOViNFe(), componente.get());

  componente->SetDANFE(&segundo);  // the first report is let go
  EXPECT_EQ(primeiro.ZOViNFe(), nullptr);
  EXPECT_EQ(segundo.ZOViNFe(), componente.get());

  segundo.SetZOViNFe(outro.get());  // moving the report unlinks the first component
  EXPECT_EQ(componente->DANFE(), nullptr);
  EXPECT_EQ(outro->DANFE(), &segundo);

  segundo.SetZOViNFe(nullptr);
  EXPECT_EQ(outro->DANFE(), nullptr);
  EXPECT_EQ(segundo.ZOViNFe(), nullptr);
}

TEST(RelatorioDANFeTest, DestroyingEitherSideClearsTheOther) {
  auto componente = NovoComponente();
  {
    nfe_test::RelatorioGravador relatorio;
    componente->SetDANFE(&relatorio);
  }
  EXPECT_EQ(componente->DANFE(), nullptr);

  nfe_test::RelatorioGravador relatorio;
  relatorio.SetZOViNFe(componente.get());
  componente.reset();
  EXPECT_EQ(relatorio.ZOViNFe(), nullptr);
}

TEST(RelatorioDANFeTest, OnlyAnNFeComponentCanBeLinked) {
  auto generico = TComponenteTeste::Novo();
  nfe_test::RelatorioGravador relatorio;
  EXPECT_EQ(Erro([&] { relatorio.SetZOViNFe(generico.get()); }), "ZOViDANFE.NFE deve ser do tipo TZOViNFe");
  EXPECT_EQ(relatorio.ZOViNFe(), nullptr);
}

}  // namespace
