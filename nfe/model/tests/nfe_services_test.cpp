/*
 * Checks the tables that tie NF-e web services to their names and schemas, and schemas to their
 * text and event codes. Names are looked up in both directions: layout to name, and name back to
 * layout with a separate success flag, so a failed lookup can be told apart from a real answer.
 * Values outside the expected ones are passed in too, to pin what comes back for them.
 */
#include "nfe/model/nfe_services.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

// Ordinals 0 to 16 are walked as services below, and 17 itself serves as the first value past
// them, which must give schErro. Adding a service means raising this number.
constexpr int kServicos = 17;

TEST(NFeServices, ServiceNamesAndTheirLayouts) {
  EXPECT_EQ(LayOutParaNomeServico(TLayOut::LayNfeAutorizacao), "NfeAutorizacao");
  EXPECT_EQ(LayOutParaNomeServico(TLayOut::LayNfeConsulta), "NfeConsultaProtocolo");
  EXPECT_EQ(LayOutParaNomeServico(TLayOut::LayDistDFeInt), "NFeDistribuicaoDFe");
  EXPECT_EQ(LayOutParaNomeServico(TLayOut::LayNFeEvento), "RecepcaoEvento");

  struct Caso {
    const char* nome;
    TLayOut layout;
    bool ok;
  } casos[] = {
      {"recepcaoevento", TLayOut::LayNFeEventoAN, true},        {"RecepcaoEvento", TLayOut::LayNFeEventoAN, true},
      {"NFESTATUSSERVICO", TLayOut::LayNfeStatusServico, true}, {"EventoEPEC", TLayOut::LayNFCeEPEC, true},
      {"NfeConsulta", TLayOut::LayNfeRecepcao, false},          {"", TLayOut::LayNfeRecepcao, false}};
  for (const Caso& caso : casos) {
    // Starts from the opposite of the expected flag, so the check fails if the function leaves ok
    // untouched.
    bool ok = !caso.ok;
    EXPECT_EQ(NomeServicoParaLayOut(ok, caso.nome), caso.layout) << caso.nome;
    EXPECT_EQ(ok, caso.ok) << caso.nome;
  }
  // Every service other than the two older event ones reads back from its own name.
  for (int ordinal = 0; ordinal < kServicos; ++ordinal) {
    const auto layout = static_cast<TLayOut>(ordinal);
    // LayNFeEvento is also named RecepcaoEvento, but that name reads back as LayNFeEventoAN, so
    // its round trip cannot hold.
    if (layout == TLayOut::LayNFeCCe || layout == TLayOut::LayNFeEvento) continue;
    bool ok = false;
    EXPECT_EQ(NomeServicoParaLayOut(ok, LayOutParaNomeServico(layout)), layout) << ordinal;
  }
}

TEST(NFeServices, SchemaOfEachService) {
  EXPECT_EQ(SchemaNFeDoLayOut(TLayOut::LayNfeAutorizacao), TSchemaNFe::schNfe);
  EXPECT_EQ(SchemaNFeDoLayOut(TLayOut::LayNfeRecepcao), TSchemaNFe::schNfe);
  EXPECT_EQ(SchemaNFeDoLayOut(TLayOut::LayNfeRetAutorizacao), TSchemaNFe::schretEnviNFe);
  EXPECT_EQ(SchemaNFeDoLayOut(TLayOut::LayNFeEventoAN), TSchemaNFe::schenvEvento);
  EXPECT_EQ(SchemaNFeDoLayOut(TLayOut::LayNFCeEPEC), TSchemaNFe::scheventoEPEC);
  EXPECT_EQ(SchemaNFeDoLayOut(static_cast<TLayOut>(kServicos)), TSchemaNFe::schErro);
}

TEST(NFeServices, SchemaNames) {
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schconsStatServ), "consStatServ");
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schNfe), "Nfe");
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schErro), "Erro");
  EXPECT_EQ(SchemaNFeParaTexto(TSchemaNFe::schAtorInteressadoNFe), "AtorInteressadoNFe");
  EXPECT_EQ(SchemaNFeParaTexto(static_cast<TSchemaNFe>(200)), "");

  EXPECT_EQ(SchemaNFeParaNomeEvento(TSchemaNFe::schcancNFe), "e110111");
  EXPECT_EQ(SchemaNFeParaNomeEvento(TSchemaNFe::schEnvCCe), "e110110");
  EXPECT_EQ(SchemaNFeParaNomeEvento(TSchemaNFe::schAtorInteressadoNFe), "e110150");
  EXPECT_EQ(SchemaNFeParaNomeEvento(TSchemaNFe::schNfe), "");
  EXPECT_EQ(SchemaNFeParaNomeEvento(TSchemaNFe::schenvEvento), "");
}

}  // namespace
}  // namespace pcn
