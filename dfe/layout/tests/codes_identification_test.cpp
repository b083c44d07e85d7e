#include "dfe/layout/codes_identification.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/converter_checks.h"

namespace pcn {
namespace {

using testing::ExpectCodes;
using testing::ExpectRead;

TEST(CodesIdentification, EveryValueWritesItsCodeAndReadsItBack) {
  ExpectCodes(IndicadorPagamentoParaTexto, TextoParaIndicadorPagamento, {"0", "1", "2", ""});
  ExpectCodes(TipoImpressaoParaTexto, TextoParaTipoImpressao, {"0", "1", "2", "3", "4", "5"});
  ExpectCodes(TipoEmissaoParaTexto, TextoParaTipoEmissao,
              {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  ExpectCodes(TipoAmbienteParaTexto, TextoParaTipoAmbiente, {"1", "2"});
  ExpectCodes(ProcessoEmissaoParaTexto, TextoParaProcessoEmissao, {"0", "1", "2", "3"});
  ExpectCodes(TipoNFeParaTexto, TextoParaTipoNFe, {"0", "1"});
  ExpectCodes(DestinoOperacaoParaTexto, TextoParaDestinoOperacao, {"1", "2", "3"});
  ExpectCodes(ConsumidorFinalParaTexto, TextoParaConsumidorFinal, {"0", "1"});
  ExpectCodes(PresencaCompradorParaTexto, TextoParaPresencaComprador,
              {"0", "1", "2", "3", "4", "5", "9"});
  ExpectCodes(CRTParaTexto, TextoParaCRT, {"1", "2", "3"});
  ExpectCodes(IndicadorTotalParaTexto, TextoParaIndicadorTotal, {"1", "0"});
  ExpectCodes(ECFModRefParaTexto, TextoParaECFModRef, {"", "2B", "2C", "2D"});
  ExpectCodes(indIEDestParaTexto, TextoParaindIEDest, {"1", "2", "9"});
  ExpectCodes(TipoViaTranspParaTexto, TextoParaTipoViaTransp,
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
  ExpectCodes(TipoIntermedioParaTexto, TextoParaTipoIntermedio, {"1", "2", "3"});
  ExpectCodes(IndicadorProcessoParaTexto, TextoParaIndicadorProcesso, {"0", "1", "2", "3", "9"});
}

TEST(CodesIdentification, TextsWithoutARowReadAsTheFirstRow) {
  ExpectRead(TextoParaTipoEmissao, "0", TpcnTipoEmissao::teNormal, false);
  ExpectRead(TextoParaTipoEmissao, "", TpcnTipoEmissao::teNormal, false);
  ExpectRead(TextoParaTipoAmbiente, "", TpcnTipoAmbiente::taProducao, false);
  ExpectRead(TextoParaTipoAmbiente, "3", TpcnTipoAmbiente::taProducao, false);
  ExpectRead(TextoParaIndicadorTotal, "2", TpcnIndicadorTotal::itNaoSomaTotalNFe, false);
  ExpectRead(TextoParaTipoViaTransp, "010", TpcnTipoViaTransp::tvMaritima, false);
  ExpectRead(TextoParaPresencaComprador, "6", TpcnPresencaComprador::pcNao, false);
  ExpectRead(TextoParaECFModRef, "2E", TpcnECFModRef::ECFModRefVazio, false);
}

TEST(CodesIdentification, TheEmptyTextIsARowOfSomeTables) {
  ExpectRead(TextoParaIndicadorPagamento, "", TpcnIndicadorPagamento::ipNenhum, true);
  ExpectRead(TextoParaCRT, "", TpcnCRT::crtRegimeNormal, true);
  ExpectRead(TextoParaCRT, "4", TpcnCRT::crtRegimeNormal, false);
  ExpectRead(TextoParaECFModRef, "", TpcnECFModRef::ECFModRefVazio, true);
}

TEST(CodesIdentification, ProcessIndicatorHasAPrintedName) {
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipSEFAZ), "SEFAZ");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipJusticaFederal),
            "JUSTIÇA FEDERAL");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipJusticaEstadual),
            "JUSTIÇA ESTADUAL");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipSecexRFB), "SECEX / RFB");
  EXPECT_EQ(IndicadorProcessoParaDescricao(TpcnIndicadorProcesso::ipOutros), "OUTROS");
}

}  // namespace
}  // namespace pcn
