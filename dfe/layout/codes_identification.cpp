/*
 * Holds the code tables of the identification, party and operation fields and generates their
 * converters from them. Most tables follow the enumeration, so a text's position fixes its value
 * and the first value is the fallback for an unknown text. Two are written row by row because
 * their fallback or their repeated value needs another order.
 */
#include "dfe/layout/codes_identification.h"

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// The empty text is a real row: it reads as ipNenhum with ok true, whereas an unknown text such as
// "7" gives ipVista with ok false.
constexpr auto kIndicadorPagamento = InEnumOrder<TpcnIndicadorPagamento>({"0", "1", "2", ""});
constexpr auto kTipoImpressao = InEnumOrder<TpcnTipoImpressao>({"0", "1", "2", "3", "4", "5"});
constexpr auto kTipoEmissao = InEnumOrder<TpcnTipoEmissao>({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
// An unknown text falls back to taProducao, so a caller must look at ok before trusting the
// environment.
constexpr auto kTipoAmbiente = InEnumOrder<TpcnTipoAmbiente>({"1", "2"});
constexpr auto kProcessoEmissao = InEnumOrder<TpcnProcessoEmissao>({"0", "1", "2", "3"});
constexpr auto kTipoNFe = InEnumOrder<TpcnTipoNFe>({"0", "1"});
constexpr auto kDestinoOperacao = InEnumOrder<TpcnDestinoOperacao>({"1", "2", "3"});
constexpr auto kConsumidorFinal = InEnumOrder<TpcnConsumidorFinal>({"0", "1"});
// The codes jump from "5" to "9": pcOutros has ordinal 6 but writes "9", and "6" is an unknown
// text.
constexpr auto kPresencaComprador = InEnumOrder<TpcnPresencaComprador>({"0", "1", "2", "3", "4", "5", "9"});
// crtRegimeNormal has two rows and their order matters. The first makes it the fallback and lets
// an empty text read as it with ok true; the last makes CRTParaTexto write "3", because the last
// matching row wins. With the empty row at the end, the value would be written as an empty text.
constexpr CodeRow<TpcnCRT> kCRT[] = {{TpcnCRT::crtRegimeNormal, ""},
                                     {TpcnCRT::crtSimplesNacional, "1"},
                                     {TpcnCRT::crtSimplesExcessoReceita, "2"},
                                     {TpcnCRT::crtRegimeNormal, "3"}};
// The rows run against the enumeration, where itSomaTotalNFe comes first. InEnumOrder with "0",
// "1" would swap the two codes, and sorting these rows by ordinal would change the fallback.
constexpr CodeRow<TpcnIndicadorTotal> kIndicadorTotal[] = {{TpcnIndicadorTotal::itNaoSomaTotalNFe, "0"},
                                                           {TpcnIndicadorTotal::itSomaTotalNFe, "1"}};
// An empty text is a match for ECFModRefVazio, so ok tells it apart from an unknown model.
constexpr auto kECFModRef = InEnumOrder<TpcnECFModRef>({"", "2B", "2C", "2D"});
constexpr auto kIndIEDest = InEnumOrder<TpcnindIEDest>({"1", "2", "9"});
// Codes carry no leading zero: "01" does not match "1".
constexpr auto kTipoViaTransp =
    InEnumOrder<TpcnTipoViaTransp>({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"});
constexpr auto kTipoIntermedio = InEnumOrder<TpcnTipoIntermedio>({"1", "2", "3"});
// ipOutros has ordinal 4 but writes "9".
constexpr auto kIndicadorProcesso = InEnumOrder<TpcnIndicadorProcesso>({"0", "1", "2", "3", "9"});
// Needs the same order as the enumeration, not the code numbers: "OUTROS" is the fifth text, for
// ordinal 4.
constexpr auto kDescricaoProcesso =
    InEnumOrder<TpcnIndicadorProcesso>({"SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "OUTROS"});

}  // namespace

// The descriptions are only written, so kDescricaoProcesso has no text-to-value converter.
PCN_TEXTO_DO_VALOR(IndicadorPagamentoParaTexto, TpcnIndicadorPagamento, kIndicadorPagamento)
PCN_VALOR_DO_TEXTO(TextoParaIndicadorPagamento, TpcnIndicadorPagamento, kIndicadorPagamento)
PCN_TEXTO_DO_VALOR(TipoImpressaoParaTexto, TpcnTipoImpressao, kTipoImpressao)
PCN_VALOR_DO_TEXTO(TextoParaTipoImpressao, TpcnTipoImpressao, kTipoImpressao)
PCN_TEXTO_DO_VALOR(TipoEmissaoParaTexto, TpcnTipoEmissao, kTipoEmissao)
PCN_VALOR_DO_TEXTO(TextoParaTipoEmissao, TpcnTipoEmissao, kTipoEmissao)
PCN_TEXTO_DO_VALOR(TipoAmbienteParaTexto, TpcnTipoAmbiente, kTipoAmbiente)
PCN_VALOR_DO_TEXTO(TextoParaTipoAmbiente, TpcnTipoAmbiente, kTipoAmbiente)
PCN_TEXTO_DO_VALOR(ProcessoEmissaoParaTexto, TpcnProcessoEmissao, kProcessoEmissao)
PCN_VALOR_DO_TEXTO(TextoParaProcessoEmissao, TpcnProcessoEmissao, kProcessoEmissao)
PCN_TEXTO_DO_VALOR(TipoNFeParaTexto, TpcnTipoNFe, kTipoNFe)
PCN_VALOR_DO_TEXTO(TextoParaTipoNFe, TpcnTipoNFe, kTipoNFe)
PCN_TEXTO_DO_VALOR(DestinoOperacaoParaTexto, TpcnDestinoOperacao, kDestinoOperacao)
PCN_VALOR_DO_TEXTO(TextoParaDestinoOperacao, TpcnDestinoOperacao, kDestinoOperacao)
PCN_TEXTO_DO_VALOR(ConsumidorFinalParaTexto, TpcnConsumidorFinal, kConsumidorFinal)
PCN_VALOR_DO_TEXTO(TextoParaConsumidorFinal, TpcnConsumidorFinal, kConsumidorFinal)
PCN_TEXTO_DO_VALOR(PresencaCompradorParaTexto, TpcnPresencaComprador, kPresencaComprador)
PCN_VALOR_DO_TEXTO(TextoParaPresencaComprador, TpcnPresencaComprador, kPresencaComprador)
PCN_TEXTO_DO_VALOR(CRTParaTexto, TpcnCRT, kCRT)
PCN_VALOR_DO_TEXTO(TextoParaCRT, TpcnCRT, kCRT)
PCN_TEXTO_DO_VALOR(IndicadorTotalParaTexto, TpcnIndicadorTotal, kIndicadorTotal)
PCN_VALOR_DO_TEXTO(TextoParaIndicadorTotal, TpcnIndicadorTotal, kIndicadorTotal)
PCN_TEXTO_DO_VALOR(ECFModRefParaTexto, TpcnECFModRef, kECFModRef)
PCN_VALOR_DO_TEXTO(TextoParaECFModRef, TpcnECFModRef, kECFModRef)
PCN_TEXTO_DO_VALOR(indIEDestParaTexto, TpcnindIEDest, kIndIEDest)
PCN_VALOR_DO_TEXTO(TextoParaindIEDest, TpcnindIEDest, kIndIEDest)
PCN_TEXTO_DO_VALOR(TipoViaTranspParaTexto, TpcnTipoViaTransp, kTipoViaTransp)
PCN_VALOR_DO_TEXTO(TextoParaTipoViaTransp, TpcnTipoViaTransp, kTipoViaTransp)
PCN_TEXTO_DO_VALOR(TipoIntermedioParaTexto, TpcnTipoIntermedio, kTipoIntermedio)
PCN_VALOR_DO_TEXTO(TextoParaTipoIntermedio, TpcnTipoIntermedio, kTipoIntermedio)
PCN_TEXTO_DO_VALOR(IndicadorProcessoParaTexto, TpcnIndicadorProcesso, kIndicadorProcesso)
PCN_VALOR_DO_TEXTO(TextoParaIndicadorProcesso, TpcnIndicadorProcesso, kIndicadorProcesso)
PCN_TEXTO_DO_VALOR(IndicadorProcessoParaDescricao, TpcnIndicadorProcesso, kDescricaoProcesso)

}  // namespace pcn
