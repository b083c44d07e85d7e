/*
 * Checks the conversions between event types, their six-digit codes and their folder names, and
 * the small code tables for the author and CSC operation. Each table is walked by casting ordinals
 * to the enum, so gaps show up without naming every type, and chosen pairs are then pinned by
 * hand. Codes are also compared with the official event schemas. Several types share one code, so
 * reading back is judged by code and not by type.
 */
#include "dfe/layout/codes_events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dfe/layout/tests/schema_fields.h"
#include "nfe/model/nfe_event_codes.h"

namespace pcn {
namespace {

using testing::CodesOf;
using testing::ExpectCodesFollowSchema;
using testing::ExpectEveryCodeReadsBack;
using testing::ExpectRead;
using testing::FieldOf;
using enum TpcnTpEvento;

// Exclusive upper bound of the ordinals: the loops cast 0 to 71. A type added to the enum needs
// this number raised, or the loops pass over it.
constexpr int kTiposDeEvento = 72;

TEST(CodesEvents, EveryEventTypeHasItsCode) {
  struct Caso {
    TpcnTpEvento valor;
    const char* codigo;
  } casos[] = {{teNaoMapeado, "-99999"},        {teCCe, "110110"},
               {teCancelamento, "110111"},      {teEncerramento, "110112"},
               {teCancSubst, "110112"},         {teAlteracaoPoltrona, "110116"},
               {tePagamentoOperacao, "110116"}, {teCTeAutorizado, "000000"},
               {teEPECNFe, "110140"},           {teAtorInteressadoNFe, "110150"},
               {teCancPrestDesacordo, "610111"}};
  // Two codes stand twice in the table: "110112" for teEncerramento and teCancSubst, "110116" for
  // teAlteracaoPoltrona and tePagamentoOperacao. The ordinal is streamed so that a failure tells
  // such types apart.
  for (const Caso& caso : casos) EXPECT_EQ(TpEventoParaTexto(caso.valor), caso.codigo) << static_cast<int>(caso.valor);
  // The unmapped type's code is never written.
  ExpectCodesFollowSchema("leiauteEvento_v1.00.xsd", CodesOf("TpEvento", "infEvento/tpEvento", TpEventoParaTexto,
                                                             TextoParaTpEventoNFe, {"-99999"}));
  // Ordinal 72 is one past the last type and must give an empty text, which ties the constant to
  // the conversion's real end.
  EXPECT_EQ(TpEventoParaTexto(static_cast<TpcnTpEvento>(kTiposDeEvento)), "");
}

TEST(CodesEvents, NFeEventCodesReadBackToATypeOfTheSameCode) {
  int lidos = 0;
  for (int ordinal = 0; ordinal < kTiposDeEvento; ++ordinal) {
    const std::string codigo = TpEventoParaTexto(static_cast<TpcnTpEvento>(ordinal));
    bool ok = false;
    const TpcnTpEvento lido = TextoParaTpEventoNFe(ok, codigo);
    // The reader covers NF-e events, so a refused code is skipped, not failed. For an accepted one
    // only the code must match: teEncerramento writes "110112", which reads back as teCancSubst.
    if (!ok) continue;
    ++lidos;
    EXPECT_EQ(TpEventoParaTexto(lido), codigo) << ordinal;
  }
  // Without this floor a reader that refused every code would pass, as the loop would skip each
  // ordinal.
  EXPECT_GE(lidos, 29);
  ExpectRead(TextoParaTpEventoNFe, "110111", teCancelamento, true);
  ExpectRead(TextoParaTpEventoNFe, "110112", teCancSubst, true);
  ExpectRead(TextoParaTpEventoNFe, "610601", teCTeCancelado, true);
  ExpectRead(TextoParaTpEventoNFe, "999999", teNaoMapeado, false);
  // teNaoMapeado comes back both for its own code and for the unknown "999999"; only the flag
  // tells the two apart.
  ExpectRead(TextoParaTpEventoNFe, "-99999", teNaoMapeado, true);
}

TEST(CodesEvents, FolderNamesOfTheEventTypes) {
  struct Caso {
    TpcnTpEvento valor;
    const char* nome;
  } casos[] = {{teCancelamento, "Cancelamento"},
               {teNaoMapeado, "NaoMapeado"},
               {teautorizadoRedespIntermed, "AutorizadoRedespIntermed"},
               {teautorizadoServMultimodal, "AutorizadoServMultimodal"},
               {teCancSubst, "CancelamentoPorSubstituicao"},
               {teComprEntregaNFe, "teComprEntregaNFe"},
               {teComprEntregaCTe, "teComprEntregaCTe"},
               {teCancComprEntregaNFe, "CancComprEntregaNFe"},
               {teCancPrestDesacordo, "CancPrestDesacordo"},
               {teInclusaoDFe, ""},
               {teComprEntrega, ""},
               {teAlteracaoPagtoServMDFe, ""}};
  for (const Caso& caso : casos) EXPECT_EQ(TpEventoParaNome(caso.valor), caso.nome) << static_cast<int>(caso.valor);

  std::set<std::string> nomes;
  for (int ordinal = 0; ordinal < kTiposDeEvento; ++ordinal) {
    const std::string nome = TpEventoParaNome(static_cast<TpcnTpEvento>(ordinal));
    if (!nome.empty()) nomes.insert(nome);
  }
  // The set merges equal names and empty ones were left out, so this counts distinct names among
  // the 72 ordinals. A new type with a new name changes it; one with an empty or repeated name
  // does not.
  EXPECT_EQ(nomes.size(), 63u);
}

TEST(CodesEvents, AuthorAndCscOperation) {
  ExpectEveryCodeReadsBack(TipoAutorParaTexto, TextoParaTipoAutor);
  // The EPEC is the one event of the official schemas here that names its author.
  const testing::SchemaField autoresEpec = FieldOf("e110140NFe_v1.00.xsd", "detEvento/tpAutor");
  // ASSERT ends the test here, so the loop is reached only when the schema gives a closed list of
  // authors.
  ASSERT_TRUE(autoresEpec.Closed());
  for (const std::string& autor : autoresEpec.values) {
    // Declared anew for each author, so a success cannot carry over to the next one.
    bool ok = false;
    EXPECT_EQ(TipoAutorParaTexto(TextoParaTipoAutor(ok, autor)), autor);
    EXPECT_TRUE(ok) << autor;
  }
  ExpectRead(TextoParaTipoAutor, "4", TpcnTipoAutor::taEmpresaEmitente, false);
  ExpectEveryCodeReadsBack(IndOperacaoParaTexto, TextoParaIndOperacao);
  ExpectRead(TextoParaIndOperacao, "0", TpcnIndOperacao::ioConsultaCSC, false);
}

}  // namespace
}  // namespace pcn
