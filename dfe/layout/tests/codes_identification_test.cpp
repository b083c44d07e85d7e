/*
 * Holds the identification code tables against the values the NF-e schema allows, then pins what
 * the readers do at the edges. Each table entry ties a writer and a reader to the schema field
 * they serve, and one loop hands the entries to the shared schema check. The later tests cover
 * texts outside a table, which give a fixed fallback value with a false flag, and empty text,
 * which in some tables is a proper row.
 */
#include "dfe/layout/codes_identification.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/schema_fields.h"

namespace pcn {
namespace {

using testing::CodesOf;
using testing::ExpectCodesFollowSchema;
using testing::ExpectRead;
using testing::SchemaCodeTable;

// The field paths in the table below are looked up in this schema, so changing it can change which
// codes need an exception.
constexpr const char* kNFeSchema = "leiauteNFe_v4.00.xsd";

TEST(CodesIdentification, EveryCodeIsOneTheSchemaAllows) {
  // The two optional lists at the end of an entry are the accepted differences: first codes the
  // table has and the schema lacks, then codes the schema has and the table lacks. A new mismatch
  // in either direction should be settled here with its reason.
  const SchemaCodeTable tables[] = {
      // "2" (other terms) was a code of the identification group before 4.00; the payment
      // detail of 4.00 takes only cash and term.
      CodesOf("IndicadorPagamento", "detPag/indPag", IndicadorPagamentoParaTexto, TextoParaIndicadorPagamento, {"2"}),
      CodesOf("TipoImpressao", "ide/tpImp", TipoImpressaoParaTexto, TextoParaTipoImpressao),
      // "8" is the contingency of the transport documents (SVC-SP), which the NF-e has not.
      CodesOf("TipoEmissao", "ide/tpEmis", TipoEmissaoParaTexto, TextoParaTipoEmissao, {"8"}),
      CodesOf("TipoAmbiente", "ide/tpAmb", TipoAmbienteParaTexto, TextoParaTipoAmbiente),
      CodesOf("ProcessoEmissao", "ide/procEmi", ProcessoEmissaoParaTexto, TextoParaProcessoEmissao),
      CodesOf("TipoNFe", "ide/tpNF", TipoNFeParaTexto, TextoParaTipoNFe),
      CodesOf("DestinoOperacao", "ide/idDest", DestinoOperacaoParaTexto, TextoParaDestinoOperacao),
      CodesOf("ConsumidorFinal", "ide/indFinal", ConsumidorFinalParaTexto, TextoParaConsumidorFinal),
      CodesOf("PresencaComprador", "ide/indPres", PresencaCompradorParaTexto, TextoParaPresencaComprador),
      // "4" (MEI) came to the schema after the layout the table follows.
      CodesOf("CRT", "emit/CRT", CRTParaTexto, TextoParaCRT, {}, {"4"}),
      CodesOf("IndicadorTotal", "prod/indTot", IndicadorTotalParaTexto, TextoParaIndicadorTotal),
      CodesOf("ECFModRef", "refECF/mod", ECFModRefParaTexto, TextoParaECFModRef),
      CodesOf("indIEDest", "dest/indIEDest", indIEDestParaTexto, TextoParaindIEDest),
      CodesOf("TipoViaTransp", "DI/tpViaTransp", TipoViaTranspParaTexto, TextoParaTipoViaTransp),
      CodesOf("TipoIntermedio", "DI/tpIntermedio", TipoIntermedioParaTexto, TextoParaTipoIntermedio),
      // "4" came to the schema after the layout the table follows.
      CodesOf("IndicadorProcesso", "procRef/indProc", IndicadorProcessoParaTexto, TextoParaIndicadorProcesso, {},
              {"4"}),
  };
  for (const SchemaCodeTable& table : tables) ExpectCodesFollowSchema(kNFeSchema, table);
}

TEST(CodesIdentification, TextsWithoutARowReadAsTheFirstRow) {
  // The fallback is an ordinary value, the same that a valid code can give, so callers have to
  // look at the flag before using the result.
  ExpectRead(TextoParaTipoEmissao, "0", TpcnTipoEmissao::teNormal, false);
  ExpectRead(TextoParaTipoEmissao, "", TpcnTipoEmissao::teNormal, false);
  ExpectRead(TextoParaTipoAmbiente, "", TpcnTipoAmbiente::taProducao, false);
  ExpectRead(TextoParaTipoAmbiente, "3", TpcnTipoAmbiente::taProducao, false);
  ExpectRead(TextoParaIndicadorTotal, "2", TpcnIndicadorTotal::itNaoSomaTotalNFe, false);
  // Codes are compared as whole texts, not as numbers: "010" is neither "10" nor a longer spelling
  // of "01".
  ExpectRead(TextoParaTipoViaTransp, "010", TpcnTipoViaTransp::tvMaritima, false);
  ExpectRead(TextoParaPresencaComprador, "6", TpcnPresencaComprador::pcNao, false);
  ExpectRead(TextoParaECFModRef, "2E", TpcnECFModRef::ECFModRefVazio, false);
}

TEST(CodesIdentification, TheEmptyTextIsARowOfSomeTables) {
  // Empty text succeeds here, unlike for TipoEmissao and TipoAmbiente above, so an absent field is
  // not an error for these three tables.
  ExpectRead(TextoParaIndicadorPagamento, "", TpcnIndicadorPagamento::ipNenhum, true);
  ExpectRead(TextoParaCRT, "", TpcnCRT::crtRegimeNormal, true);
  // Same value as for the empty text one line up, but with a false flag, because "4" has no row.
  ExpectRead(TextoParaCRT, "4", TpcnCRT::crtRegimeNormal, false);
  ExpectRead(TextoParaECFModRef, "", TpcnECFModRef::ECFModRefVazio, true);
}

TEST(CodesIdentification, ProcessIndicatorHasAPrintedName) {
  // These are the printed names, apart from the codes written to the XML. They are compared byte
  // for byte, accents and the spaces around the slash included.
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipSEFAZ), "SEFAZ");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipJusticaFederal), "JUSTIÇA FEDERAL");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipJusticaEstadual), "JUSTIÇA ESTADUAL");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipSecexRFB), "SECEX / RFB");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipOutros), "OUTROS");
}

}  // namespace
}  // namespace pcn
