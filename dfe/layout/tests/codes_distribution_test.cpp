/*
 * Checks how short texts from distribution replies are read into enumerations. Status and
 * transport mode readers go through ExpectRead, which starts the ok flag at the opposite of what
 * is expected, so a reader that forgets to set it fails. The schema reader has no flag and reports
 * an unknown name by throwing Error.
 */
#include "dfe/layout/codes_distribution.h"

#include <gtest/gtest.h>

#include "dfe/layout/pcn_error.h"
#include "dfe/layout/tests/converter_checks.h"

namespace pcn {
namespace {

using testing::ExpectRead;

TEST(CodesDistribution, SituationAndModalOfASummary) {
  ExpectRead(TextoParaSituacaoDFe, "1", TSituacaoDFe::snAutorizado, true);
  ExpectRead(TextoParaSituacaoDFe, "2", TSituacaoDFe::snDenegado, true);
  ExpectRead(TextoParaSituacaoDFe, "3", TSituacaoDFe::snCancelado, true);
  ExpectRead(TextoParaSituacaoDFe, "4", TSituacaoDFe::snEncerrado, true);
  // The fallback value equals the one for "1", so only the false flag tells a failed read from a
  // real one.
  ExpectRead(TextoParaSituacaoDFe, "5", TSituacaoDFe::snAutorizado, false);
  ExpectRead(TextoParaModal, "01", TpcteModal::mdRodoviario, true);
  ExpectRead(TextoParaModal, "04", TpcteModal::mdFerroviario, true);
  ExpectRead(TextoParaModal, "06", TpcteModal::mdMultimodal, true);
  // The leading zero is part of the code; "6" is not read as "06".
  ExpectRead(TextoParaModal, "6", TpcteModal::mdRodoviario, false);
}

TEST(CodesDistribution, SchemaOfAReturnedDocument) {
  // The name is cut at the underscore and gets "sch" in front unless it starts with it:
  // "procNFe_v4.00.xsd" gives "procNFe", then "schprocNFe". The final match ignores case, as
  // "RESNFE" shows.
  struct Caso {
    const char* texto;
    TSchemaDFe schema;
  } casos[] = {{"procNFe_v4.00.xsd", TSchemaDFe::schprocNFe},
               {"schresEvento", TSchemaDFe::schresEvento},
               {"RESNFE_v1.01.xsd", TSchemaDFe::schresNFe},
               {"resEvento_v1.01.xsd", TSchemaDFe::schresEvento},
               {"procEventoNFe_v1.00.xsd", TSchemaDFe::schprocEventoNFe},
               {"procGTVe_v3.00.xsd", TSchemaDFe::schprocGTVe}};
  for (const Caso& caso : casos) {
    EXPECT_EQ(TextoParaSchemaDFe(caso.texto), caso.schema) << caso.texto;
  }
}

TEST(CodesDistribution, AnUnknownSchemaIsAnError) {
  try {
    TextoParaSchemaDFe("xyz_v1.00.xsd");
    FAIL() << "no error";
  } catch (const Error& erro) {
    EXPECT_STREQ(erro.what(), "\"schxyz\" não é um valor TSchemaDFe válido.");
  }
  // The prefix test is case-sensitive: "SCHresNFe" becomes "schSCHresNFe".
  EXPECT_THROW(TextoParaSchemaDFe("SCHresNFe_v1.01.xsd"), Error);
  EXPECT_THROW(TextoParaSchemaDFe(""), Error);
}

}  // namespace
}  // namespace pcn
