/*
 * Pins the text codes of the NF-e enums from three sides: conversion pairs must round-trip, their
 * codes must agree with the schema, and chosen values must give exact texts or fallbacks. A round
 * trip alone would accept two functions that share the same wrong code, which is why the schema
 * comparison follows it. The last two tests cover conversions to and from numbers, where ranges
 * replace exact matching.
 */
#include "nfe/model/nfe_codes.h"

#include <gtest/gtest.h>

#include <limits>

#include "dfe/layout/tests/schema_fields.h"

namespace pcn {
namespace {

using testing::CodesOf;
using testing::ExpectCodesFollowSchema;
using testing::ExpectRead;
using testing::ExpectRoundTrip;
using testing::SchemaCodeTable;

TEST(NFeCodes, EveryValueReadsBackFromItsCode) {
  // The number is the count of values in the enum, so an enum that grows needs a higher count here
  // or its new value goes untested.
  ExpectRoundTrip(FinalidadeNFeParaTexto, TextoParaFinalidadeNFe, 4);
  ExpectRoundTrip(TipoOperacaoParaTexto, TextoParaTipoOperacao, 4);
  ExpectRoundTrip(CondicaoVeiculoParaTexto, TextoParaCondicaoVeiculo, 3);
  ExpectRoundTrip(TipoArmaParaTexto, TextoParaTipoArma, 2);
  ExpectRoundTrip(IndEscalaParaTexto, TextoParaIndEscala, 3);
  ExpectRoundTrip(ModalidadeFreteParaTexto, TextoParaModalidadeFrete, 6);
  ExpectRoundTrip(AutorizacaoParaTexto, TextoParaAutorizacao, 2);
  ExpectRoundTrip(IndIntermedParaTexto, TextoParaIndIntermed, 3);
  ExpectRoundTrip(TpAtoParaTexto, TextoParaTpAto, 4);
  ExpectRoundTrip(IndImportParaTexto, TextoParaIndImport, 2);
  ExpectRoundTrip(MotRedAdRemParaTexto, TextoParaMotRedAdRem, 2);
  ExpectRoundTrip(ModeloDFParaTexto, TextoParaModeloDF, 2);
}

TEST(NFeCodes, EveryCodeIsOneTheSchemaAllows) {
  const SchemaCodeTable tables[] = {
      CodesOf("FinalidadeNFe", "ide/finNFe", FinalidadeNFeParaTexto, TextoParaFinalidadeNFe),
      CodesOf("TipoOperacao", "veicProd/tpOp", TipoOperacaoParaTexto, TextoParaTipoOperacao),
      CodesOf("CondicaoVeiculo", "veicProd/condVeic", CondicaoVeiculoParaTexto, TextoParaCondicaoVeiculo),
      CodesOf("TipoArma", "arma/tpArma", TipoArmaParaTexto, TextoParaTipoArma),
      CodesOf("IndEscala", "prod/indEscala", IndEscalaParaTexto, TextoParaIndEscala),
      CodesOf("ModalidadeFrete", "transp/modFrete", ModalidadeFreteParaTexto, TextoParaModalidadeFrete),
      CodesOf("IndIntermed", "ide/indIntermed", IndIntermedParaTexto, TextoParaIndIntermed),
      // "14" and "15" came to the schema after the layout the table follows.
      CodesOf("TpAto", "procRef/tpAto", TpAtoParaTexto, TextoParaTpAto, {}, {"14", "15"}),
      CodesOf("IndImport", "origComb/indImport", IndImportParaTexto, TextoParaIndImport),
      CodesOf("MotRedAdRem", "ICMS/*/motRedAdRem", MotRedAdRemParaTexto, TextoParaMotRedAdRem),
      CodesOf("ModeloDF", "ide/mod", ModeloDFParaTexto, TextoParaModeloDF),
  };
  for (const SchemaCodeTable& table : tables) ExpectCodesFollowSchema("leiauteNFe_v4.00.xsd", table);
}

TEST(NFeCodes, CodesThatMatterToTheWriterAndTheReader) {
  EXPECT_EQ(TipoOperacaoParaTexto(TpcnTipoOperacao::toOutros), "0");
  EXPECT_EQ(ModeloDFParaTexto(TpcnModeloDF::moNFCe), "65");
  EXPECT_EQ(VersaoDFParaTexto(TpcnVersaoDF::ve400), "4.00");
  EXPECT_EQ(VersaoQrCodeParaTexto(TpcnVersaoQrCode::veqr200), "2");
  EXPECT_EQ(TpAtoParaTexto(TtpAto::taTermoAcordo), "08");
  // The empty codes make the writer leave those optional fields out.
  EXPECT_EQ(IndEscalaParaTexto(TpcnIndEscala::ieNenhum), "");
  EXPECT_EQ(IndIntermedParaTexto(TindIntermed::iiSemOperacao), "");
  EXPECT_EQ(TpAtoParaTexto(TtpAto::taNenhum), "");
  // Empty is a code of its own for ieNenhum, so the read succeeds; for FinalidadeNFe below, empty
  // is a failure.
  ExpectRead(TextoParaIndEscala, "", TpcnIndEscala::ieNenhum, true);
  ExpectRead(TextoParaIndEscala, "s", TpcnIndEscala::ieRelevante, true);
  ExpectRead(TextoParaModalidadeFrete, "9", TpcnModalidadeFrete::mfSemFrete, true);
  // An unlisted code still returns a usable-looking value, so a caller that ignores the flag would
  // take this text for mfContaEmitente.
  ExpectRead(TextoParaModalidadeFrete, "5", TpcnModalidadeFrete::mfContaEmitente, false);
  ExpectRead(TextoParaFinalidadeNFe, "", TpcnFinalidadeNFe::fnNormal, false);
  ExpectRead(TextoParaModeloDF, "57", TpcnModeloDF::moNFe, false);
  // Codes match as text, not as numbers: 8 without its leading zero is not 08.
  ExpectRead(TextoParaTpAto, "8", TtpAto::taNenhum, false);
}

TEST(NFeCodes, ModelAndVersionNumbers) {
  EXPECT_EQ(PrefixoDoModeloDF(TpcnModeloDF::moNFCe), "NFCe");
  EXPECT_EQ(PrefixoDoModeloDF(TpcnModeloDF::moNFe), "NFe");
  EXPECT_EQ(VersaoDFParaNumero(TpcnVersaoDF::ve200), 2);
  EXPECT_EQ(VersaoDFParaNumero(TpcnVersaoDF::ve300), 3);
  // 3.1 has no exact binary form, hence the tolerance; the whole numbers around it compare
  // exactly.
  EXPECT_NEAR(VersaoDFParaNumero(TpcnVersaoDF::ve310), 3.1, 1e-9);
  EXPECT_EQ(VersaoDFParaNumero(TpcnVersaoDF::ve400), 4);
  // 9 names no version, and the conversion answers 0 instead of failing.
  EXPECT_EQ(VersaoDFParaNumero(static_cast<TpcnVersaoDF>(9)), 0);
  EXPECT_EQ(VersaoQrCodeParaNumero(TpcnVersaoQrCode::veqr000), 0);
  EXPECT_EQ(VersaoQrCodeParaNumero(TpcnVersaoQrCode::veqr100), 1);
  EXPECT_EQ(VersaoQrCodeParaNumero(TpcnVersaoQrCode::veqr200), 2);
}

TEST(NFeCodes, NumberToVersionBoundaries) {
  using enum TpcnVersaoDF;
  // A number takes the highest version not above it, and anything under 3 takes ve200: 2.5 gives
  // ve200, 3.05 gives ve300, 3.99 gives ve310. Feeding back the number of ve310 guards against
  // rounding dropping it to ve300. NaN is the one input here that clears ok, though ve310 is still
  // returned.
  struct Caso {
    double numero;
    TpcnVersaoDF versao;
    bool ok;
  } casos[] = {{2, ve200, true},
               {2.5, ve200, true},
               {0, ve200, true},
               {-1, ve200, true},
               {3, ve300, true},
               {3.05, ve300, true},
               {3.1, ve310, true},
               {3.5, ve310, true},
               {3.99, ve310, true},
               {4, ve400, true},
               {4.1, ve400, true},
               {VersaoDFParaNumero(ve310), ve310, true},
               {std::numeric_limits<double>::quiet_NaN(), ve310, false}};
  for (const Caso& caso : casos) {
    // Starts as the opposite of the expected flag, so a conversion that never writes ok fails the
    // test.
    bool ok = !caso.ok;
    EXPECT_EQ(NumeroParaVersaoDF(ok, caso.numero), caso.versao) << caso.numero;
    EXPECT_EQ(ok, caso.ok) << caso.numero;
  }
}

}  // namespace
}  // namespace pcn
