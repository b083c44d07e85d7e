#pragma once
// Enumerations of the identification, emission, party and operation fields of the NF-e
// layout with their code converters: <Base>ParaTexto gives the code of a value (empty for
// a value without one); TextoPara<Base> matches the code ignoring case and sets ok, and
// reads an unknown text as the value named in each comment.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// Field indPag of ide (layouts before 4.00) and of each payment detPag; an unknown text reads as
// ipVista.
enum class TpcnIndicadorPagamento : std::uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
std::string IndicadorPagamentoParaTexto(TpcnIndicadorPagamento valor);
TpcnIndicadorPagamento TextoParaIndicadorPagamento(bool& ok, std::string_view texto);

// Field tpImp of ide: DANFE format; an unknown text reads as tiSemGeracao.
enum class TpcnTipoImpressao : std::uint8_t {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica
};
std::string TipoImpressaoParaTexto(TpcnTipoImpressao valor);
TpcnTipoImpressao TextoParaTipoImpressao(bool& ok, std::string_view texto);

// Field tpEmis of ide, also the emission-type digit of the access key; an unknown text reads as
// teNormal.
enum class TpcnTipoEmissao : std::uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
std::string TipoEmissaoParaTexto(TpcnTipoEmissao valor);
TpcnTipoEmissao TextoParaTipoEmissao(bool& ok, std::string_view texto);

// Field tpAmb of ide and of every SEFAZ request and answer; an unknown text reads as taProducao.
enum class TpcnTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
std::string TipoAmbienteParaTexto(TpcnTipoAmbiente valor);
TpcnTipoAmbiente TextoParaTipoAmbiente(bool& ok, std::string_view texto);

// Field procEmi of ide; an unknown text reads as peAplicativoContribuinte.
enum class TpcnProcessoEmissao : std::uint8_t {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
std::string ProcessoEmissaoParaTexto(TpcnProcessoEmissao valor);
TpcnProcessoEmissao TextoParaProcessoEmissao(bool& ok, std::string_view texto);

// Field tpNF of ide; also the EPEC event detail; an unknown text reads as tnEntrada.
enum class TpcnTipoNFe : std::uint8_t { tnEntrada, tnSaida };
std::string TipoNFeParaTexto(TpcnTipoNFe valor);
TpcnTipoNFe TextoParaTipoNFe(bool& ok, std::string_view texto);

// Field idDest of ide; an unknown text reads as doInterna.
enum class TpcnDestinoOperacao : std::uint8_t { doInterna, doInterestadual, doExterior };
std::string DestinoOperacaoParaTexto(TpcnDestinoOperacao valor);
TpcnDestinoOperacao TextoParaDestinoOperacao(bool& ok, std::string_view texto);

// Field indFinal of ide; an unknown text reads as cfNao.
enum class TpcnConsumidorFinal : std::uint8_t { cfNao, cfConsumidorFinal };
std::string ConsumidorFinalParaTexto(TpcnConsumidorFinal valor);
TpcnConsumidorFinal TextoParaConsumidorFinal(bool& ok, std::string_view texto);

// Field indPres of ide; an unknown text reads as pcNao.
enum class TpcnPresencaComprador : std::uint8_t {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
std::string PresencaCompradorParaTexto(TpcnPresencaComprador valor);
TpcnPresencaComprador TextoParaPresencaComprador(bool& ok, std::string_view texto);

// Field CRT of emit; an unknown text reads as crtRegimeNormal, the first row of its table.
enum class TpcnCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
std::string CRTParaTexto(TpcnCRT valor);
TpcnCRT TextoParaCRT(bool& ok, std::string_view texto);

// Field indTot of prod: whether the item's value enters the document total; an unknown text
// reads as itNaoSomaTotalNFe, the first row of its table.
enum class TpcnIndicadorTotal : std::uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
std::string IndicadorTotalParaTexto(TpcnIndicadorTotal valor);
TpcnIndicadorTotal TextoParaIndicadorTotal(bool& ok, std::string_view texto);

// Field mod of a referenced fiscal-printer coupon refECF; an unknown text reads as
// ECFModRefVazio.
enum class TpcnECFModRef : std::uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
std::string ECFModRefParaTexto(TpcnECFModRef valor);
TpcnECFModRef TextoParaECFModRef(bool& ok, std::string_view texto);

// Field indIEDest of dest; an unknown text reads as inContribuinte.
enum class TpcnindIEDest : std::uint8_t { inContribuinte, inIsento, inNaoContribuinte };
std::string indIEDestParaTexto(TpcnindIEDest valor);
TpcnindIEDest TextoParaindIEDest(bool& ok, std::string_view texto);

// Field tpViaTransp of an import declaration DI; an unknown text reads as tvMaritima.
enum class TpcnTipoViaTransp : std::uint8_t {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvEmMaos,
  tvPorReboque
};
std::string TipoViaTranspParaTexto(TpcnTipoViaTransp valor);
TpcnTipoViaTransp TextoParaTipoViaTransp(bool& ok, std::string_view texto);

// Field tpIntermedio of DI; an unknown text reads as tiContaPropria.
enum class TpcnTipoIntermedio : std::uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
std::string TipoIntermedioParaTexto(TpcnTipoIntermedio valor);
TpcnTipoIntermedio TextoParaTipoIntermedio(bool& ok, std::string_view texto);

// Field indProc of a referenced process procRef; an unknown text reads as ipSEFAZ.
enum class TpcnIndicadorProcesso : std::uint8_t { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
std::string IndicadorProcessoParaTexto(TpcnIndicadorProcesso valor);
TpcnIndicadorProcesso TextoParaIndicadorProcesso(bool& ok, std::string_view texto);
// The name printed on the document.
std::string IndicadorProcessoParaDescricao(TpcnIndicadorProcesso valor);

}  // namespace pcn
