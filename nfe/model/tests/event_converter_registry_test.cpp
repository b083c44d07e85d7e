/*
 * Checks that the event-code lookup picks its converter by document family name, ignores the
 * letter case of that name and reports success through its bool argument.
 */
#include "nfe/model/event_converter_registry.h"

#include <gtest/gtest.h>

namespace pcn {
namespace {

TpcnTpEvento SempreAutorizado(bool& ok, std::string_view) {
  ok = true;
  return TpcnTpEvento::teMDFeAutorizado;
}

TpcnTpEvento SempreCancelado(bool& ok, std::string_view) {
  ok = true;
  return TpcnTpEvento::teMDFeCancelado;
}

TEST(EventConverterRegistry, TheNFeFamilyIsThereInAnyLetterCase) {
  bool ok = false;
  EXPECT_EQ(TextoParaTpEventoDFe(ok, "110111", "nfe"), TpcnTpEvento::teCancelamento);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTpEventoDFe(ok, "999999", "NFe"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}

TEST(EventConverterRegistry, AnUnknownFamilyGivesNaoMapeado) {
  // Starts as true so that the check below proves the lookup clears the flag for a family with no
  // converter.
  bool ok = true;
  EXPECT_EQ(TextoParaTpEventoDFe(ok, "110111", "CTe"), TpcnTpEvento::teNaoMapeado);
  EXPECT_FALSE(ok);
}

TEST(EventConverterRegistry, TheFirstRegistrationOfANameStays) {
  RegistrarTpEventoDFe(&SempreAutorizado, "mdfe");
  RegistrarTpEventoDFe(&SempreCancelado, "MDFe");
  bool ok = false;
  EXPECT_EQ(TextoParaTpEventoDFe(ok, "610611", "MDFE"), TpcnTpEvento::teMDFeAutorizado);
  EXPECT_TRUE(ok);

  // NFe is taken before any registration here; had this call replaced it, 110111 would now give
  // teMDFeCancelado.
  RegistrarTpEventoDFe(&SempreCancelado, "NFe");
  EXPECT_EQ(TextoParaTpEventoDFe(ok, "110111", "NFE"), TpcnTpEvento::teCancelamento);
}

}  // namespace
}  // namespace pcn
