#include "nfe/model/codes_taxes.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/converter_checks.h"

namespace pcn {
namespace {

using testing::ExpectCodes;
using testing::ExpectRead;

TEST(CodesTaxes, EveryValueWritesItsCodeAndReadsItBack) {
  ExpectCodes(OrigemMercadoriaParaTexto, TextoParaOrigemMercadoria,
              {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""});
  ExpectCodes(CSOSNIcmsParaTexto, TextoParaCSOSNIcms,
              {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
  ExpectCodes(DeterminacaoBaseIcmsParaTexto, TextoParaDeterminacaoBaseIcms,
              {"0", "1", "2", "3", ""});
  ExpectCodes(DeterminacaoBaseIcmsSTParaTexto, TextoParaDeterminacaoBaseIcmsST,
              {"0", "1", "2", "3", "4", "5", "6"});
  ExpectCodes(MotivoDesoneracaoICMSParaTexto, TextoParaMotivoDesoneracaoICMS,
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"});
  ExpectCodes(CstIpiParaTexto, TextoParaCstIpi,
              {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
  ExpectCodes(ISSQNcSitTribParaTexto, TextoParaISSQNcSitTrib, {"", "N", "R", "S", "I"});
  ExpectCodes(RegTribISSQNParaTexto, TextoParaRegTribISSQN, {"1", "2", "3", "4", "5", "6", "0"});
  ExpectCodes(indISSParaTexto, TextoParaindISS, {"1", "2", "3", "4", "5", "6", "7"});
  ExpectCodes(indIncentivoParaTexto, TextoParaindIncentivo, {"1", "2"});
  ExpectCodes(IndSomaPISSTParaTexto, TextoParaIndSomaPISST, {"", "0", "1"});
  ExpectCodes(IndSomaCOFINSSTParaTexto, TextoParaIndSomaCOFINSST, {"", "0", "1"});
}

TEST(CodesTaxes, PisAndCofinsShareTheirThirtyThreeCodes) {
  const std::initializer_list<std::string_view> codigos = {
      "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54",
      "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74",
      "75", "98", "99"};
  ExpectCodes(CstPisParaTexto, TextoParaCstPis, codigos);
  ExpectCodes(CstCofinsParaTexto, TextoParaCstCofins, codigos);
  ExpectRead(TextoParaCstPis, "49", TpcnCstPis::pis49, true);
  ExpectRead(TextoParaCstPis, "48", TpcnCstPis::pis01, false);
  ExpectRead(TextoParaCstCofins, "1", TpcnCstCofins::cof01, false);
}

TEST(CodesTaxes, IcmsSituationWritesTheLayoutCodeAndReadsTheVariantsByTheirOwnTexts) {
  using enum TpcnCSTIcms;
  ExpectCodes(CSTIcmsParaTexto, TextoParaCSTIcms,
              {"00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90",
               "10", "90", "41", "", "90", "SN", "60", "02", "15", "53", "61"},
              {cstPart10, cstPart90, cstRep41, cstICMSOutraUF, cstRep60});
  ExpectRead(TextoParaCSTIcms, "91", cstICMSOutraUF, true);
  ExpectRead(TextoParaCSTIcms, "10part", cstPart10, true);
  ExpectRead(TextoParaCSTIcms, "10PART", cstPart10, true);
  ExpectRead(TextoParaCSTIcms, "90part", cstPart90, true);
  ExpectRead(TextoParaCSTIcms, "41rep", cstRep41, true);
  ExpectRead(TextoParaCSTIcms, "60Rep", cstRep60, true);
  ExpectRead(TextoParaCSTIcms, "sn", cstICMSSN, true);
  ExpectRead(TextoParaCSTIcms, "99", cstVazio, false);
  ExpectRead(TextoParaCSTIcms, "xx", cstVazio, false);
}

TEST(CodesTaxes, IcmsGroupsOfEachSituation) {
  using enum TpcnCSTIcms;
  struct Caso {
    TpcnCSTIcms valor;
    const char* idGrupo;
  } casos[] = {{cst00, "02"},     {cst41, "06"},     {cst50, "06"},      {cst90, "12"},
               {cstPart10, "10a"}, {cstPart90, "10a"}, {cstRep41, "10b"},  {cstRep60, "10b"},
               {cst61, "16"},     {cst45, ""},       {cstVazio, ""},     {cstICMSOutraUF, ""},
               {cstICMSSN, ""}};
  for (const Caso& caso : casos) {
    EXPECT_EQ(CSTIcmsParaIdGrupo(caso.valor), caso.idGrupo) << static_cast<int>(caso.valor);
  }
}

TEST(CodesTaxes, SimplesNacionalGroupsOfEachCode) {
  using enum TpcnCSOSNIcms;
  struct Caso {
    TpcnCSOSNIcms valor;
    const char* grupo;
    const char* idGrupo;
  } casos[] = {{csosnVazio, "", ""},       {csosn101, "101", "10c"}, {csosn102, "102", "10d"},
               {csosn103, "102", "10d"},   {csosn201, "201", "10e"}, {csosn202, "202", "10f"},
               {csosn203, "202", "10f"},   {csosn300, "102", "10d"}, {csosn400, "102", "10d"},
               {csosn500, "500", "10g"},   {csosn900, "900", "10h"}};
  for (const Caso& caso : casos) {
    EXPECT_EQ(CSOSNIcmsParaGrupo(caso.valor), caso.grupo) << static_cast<int>(caso.valor);
    EXPECT_EQ(CSOSNIcmsParaIdGrupo(caso.valor), caso.idGrupo) << static_cast<int>(caso.valor);
  }
}

TEST(CodesTaxes, NotInformedIsOrdinal255WithTheEmptyCode) {
  using ST = TpcnDeterminacaoBaseIcmsST;
  using Motivo = TpcnMotivoDesoneracaoICMS;
  EXPECT_EQ(static_cast<int>(ST::dbisNaoInformado), 255);
  EXPECT_EQ(static_cast<int>(Motivo::mdiNaoInformado), 255);
  EXPECT_EQ(DeterminacaoBaseIcmsSTParaTexto(ST::dbisNaoInformado), "");
  EXPECT_EQ(MotivoDesoneracaoICMSParaTexto(Motivo::mdiNaoInformado), "");
  ExpectRead(TextoParaDeterminacaoBaseIcmsST, "", ST::dbisNaoInformado, true);
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "", Motivo::mdiNaoInformado, true);
  ExpectRead(TextoParaDeterminacaoBaseIcmsST, "7", ST::dbisPrecoTabelado, false);
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "16", Motivo::mdiOlimpiadaRio2016, true);
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "13", Motivo::mdiTaxi, false);
}

TEST(CodesTaxes, TextsWithoutARowReadAsTheFirstRow) {
  ExpectRead(TextoParaRegTribISSQN, "9", TpcnRegTribISSQN::RTISSNenhum, false);
  ExpectRead(TextoParaOrigemMercadoria, "10", TpcnOrigemMercadoria::oeNacional, false);
  ExpectRead(TextoParaDeterminacaoBaseIcms, "4", TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado,
             false);
  ExpectRead(TextoParaCSOSNIcms, "104", TpcnCSOSNIcms::csosnVazio, false);
  ExpectRead(TextoParaCSOSNIcms, "", TpcnCSOSNIcms::csosnVazio, true);
  ExpectRead(TextoParaCstIpi, "0", TpcnCstIpi::ipi00, false);
  ExpectRead(TextoParaIndSomaPISST, "2", TIndSomaPISST::ispNenhum, false);
}

}  // namespace
}  // namespace pcn
