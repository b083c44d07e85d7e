/*
 * Translates the NF-e enumerations to and from the codes written in documents, and the versions to
 * and from numbers. Each code table is filled by position, and the macros below turn it into a
 * pair of functions, or into the writing one alone for the two versions. The functions keep no
 * state, so they can be called in any order.
 */
#include "nfe/model/nfe_codes.h"

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// A code belongs to the enumerator at the same place in the header, so the two must change
// together: fnDevolucao, fourth there, takes the fourth code, "4".
constexpr auto kFinalidadeNFe = InEnumOrder<TpcnFinalidadeNFe>({"1", "2", "3", "4"});
// The order is that of the enumeration, not of the digits: toOutros is declared last, so its "0"
// stands last.
constexpr auto kTipoOperacao = InEnumOrder<TpcnTipoOperacao>({"1", "2", "3", "0"});
constexpr auto kCondicaoVeiculo = InEnumOrder<TpcnCondicaoVeiculo>({"1", "2", "3"});
constexpr auto kTipoArma = InEnumOrder<TpcnTipoArma>({"0", "1"});
constexpr auto kIndEscala = InEnumOrder<TpcnIndEscala>({"S", "N", ""});
// The codes jump from 4 to 9, so a cast cannot replace the table: mfSemFrete has the underlying
// value 5 but the code "9".
constexpr auto kModalidadeFrete = InEnumOrder<TpcnModalidadeFrete>({"0", "1", "2", "3", "4", "9"});
constexpr auto kAutorizacao = InEnumOrder<TAutorizacao>({"0", "1"});
constexpr auto kIndIntermed = InEnumOrder<TindIntermed>({"", "0", "1"});
constexpr auto kTpAto = InEnumOrder<TtpAto>({"", "08", "10", "12"});
constexpr auto kIndImport = InEnumOrder<TindImport>({"0", "1"});
constexpr auto kMotRedAdRem = InEnumOrder<TmotRedAdRem>({"1", "9"});
constexpr auto kModeloDF = InEnumOrder<TpcnModeloDF>({"55", "65"});
constexpr auto kVersaoDF = InEnumOrder<TpcnVersaoDF>({"2.00", "3.00", "3.10", "4.00"});
constexpr auto kVersaoQrCode = InEnumOrder<TpcnVersaoQrCode>({"0", "1", "2"});

}  // namespace

PCN_TEXTO_DO_VALOR(FinalidadeNFeParaTexto, TpcnFinalidadeNFe, kFinalidadeNFe)
PCN_VALOR_DO_TEXTO(TextoParaFinalidadeNFe, TpcnFinalidadeNFe, kFinalidadeNFe)
PCN_TEXTO_DO_VALOR(TipoOperacaoParaTexto, TpcnTipoOperacao, kTipoOperacao)
PCN_VALOR_DO_TEXTO(TextoParaTipoOperacao, TpcnTipoOperacao, kTipoOperacao)
PCN_TEXTO_DO_VALOR(CondicaoVeiculoParaTexto, TpcnCondicaoVeiculo, kCondicaoVeiculo)
PCN_VALOR_DO_TEXTO(TextoParaCondicaoVeiculo, TpcnCondicaoVeiculo, kCondicaoVeiculo)
PCN_TEXTO_DO_VALOR(TipoArmaParaTexto, TpcnTipoArma, kTipoArma)
PCN_VALOR_DO_TEXTO(TextoParaTipoArma, TpcnTipoArma, kTipoArma)
PCN_TEXTO_DO_VALOR(IndEscalaParaTexto, TpcnIndEscala, kIndEscala)
PCN_VALOR_DO_TEXTO(TextoParaIndEscala, TpcnIndEscala, kIndEscala)
PCN_TEXTO_DO_VALOR(ModalidadeFreteParaTexto, TpcnModalidadeFrete, kModalidadeFrete)
PCN_VALOR_DO_TEXTO(TextoParaModalidadeFrete, TpcnModalidadeFrete, kModalidadeFrete)
PCN_TEXTO_DO_VALOR(AutorizacaoParaTexto, TAutorizacao, kAutorizacao)
PCN_VALOR_DO_TEXTO(TextoParaAutorizacao, TAutorizacao, kAutorizacao)
PCN_TEXTO_DO_VALOR(IndIntermedParaTexto, TindIntermed, kIndIntermed)
PCN_VALOR_DO_TEXTO(TextoParaIndIntermed, TindIntermed, kIndIntermed)
PCN_TEXTO_DO_VALOR(TpAtoParaTexto, TtpAto, kTpAto)
PCN_VALOR_DO_TEXTO(TextoParaTpAto, TtpAto, kTpAto)
PCN_TEXTO_DO_VALOR(IndImportParaTexto, TindImport, kIndImport)
PCN_VALOR_DO_TEXTO(TextoParaIndImport, TindImport, kIndImport)
PCN_TEXTO_DO_VALOR(MotRedAdRemParaTexto, TmotRedAdRem, kMotRedAdRem)
PCN_VALOR_DO_TEXTO(TextoParaMotRedAdRem, TmotRedAdRem, kMotRedAdRem)
PCN_TEXTO_DO_VALOR(ModeloDFParaTexto, TpcnModeloDF, kModeloDF)
PCN_VALOR_DO_TEXTO(TextoParaModeloDF, TpcnModeloDF, kModeloDF)
PCN_TEXTO_DO_VALOR(VersaoDFParaTexto, TpcnVersaoDF, kVersaoDF)
PCN_TEXTO_DO_VALOR(VersaoQrCodeParaTexto, TpcnVersaoQrCode, kVersaoQrCode)

std::string PrefixoDoModeloDF(TpcnModeloDF modelo) { return modelo == TpcnModeloDF::moNFCe ? "NFCe" : "NFe"; }

// The switch names every enumerator and has no default, so the 0 below is reached only by a value
// cast from outside the enumeration.
double VersaoDFParaNumero(TpcnVersaoDF versao) {
  switch (versao) {
    case TpcnVersaoDF::ve200: return 2;
    case TpcnVersaoDF::ve300: return 3;
    case TpcnVersaoDF::ve310: return 3.1;
    case TpcnVersaoDF::ve400: return 4;
  }
  return 0;
}

// The limits are tested in rising order, so each test needs only its upper bound: 3.05 fails the
// first and passes the second, giving ve300, while 3.5 gives ve310.
TpcnVersaoDF NumeroParaVersaoDF(bool& ok, double numero) {
  ok = true;
  if (numero < 3) return TpcnVersaoDF::ve200;
  // The literal is the one VersaoDFParaNumero returns for ve310, so 3.1 is not below it and goes
  // on to ve310; the round trip is exact.
  if (numero < 3.1) return TpcnVersaoDF::ve300;
  if (numero < 4) return TpcnVersaoDF::ve310;
  if (numero >= 4) return TpcnVersaoDF::ve400;
  // Only a NaN gets here, since it makes all four comparisons false; that is why the test for 4
  // and above is written out.
  ok = false;
  return TpcnVersaoDF::ve310;
}

double VersaoQrCodeParaNumero(TpcnVersaoQrCode versao) {
  switch (versao) {
    case TpcnVersaoQrCode::veqr100: return 1;
    case TpcnVersaoQrCode::veqr200: return 2;
    default: return 0;
  }
}

}  // namespace pcn
