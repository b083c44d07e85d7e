/*
 * Checks the tax code tables of the NF-e: origin, situation codes, calculation bases, exemption
 * reasons and the ISSQN fields. Each table is compared with the schema field that carries it,
 * apart from the one whose field the 4.00 layout lacks. The other tests pin what the schema cannot
 * show: variants that share a layout code, the group each situation belongs to, and the value a
 * refused text gives. That value is often a real code, so the success flag is checked along with
 * it.
 */
#include "nfe/model/codes_taxes.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/schema_fields.h"

namespace pcn {
namespace {

using testing::CodesOf;
using testing::ExpectCodesFollowSchema;
using testing::ExpectEveryCodeReadsBack;
using testing::ExpectRead;
using testing::FieldOf;
using testing::SchemaCodeTable;

// Shared by the code tables and by the CSOSN group test, so both are held against the same layout.
constexpr const char* kNFeSchema = "leiauteNFe_v4.00.xsd";

TEST(CodesTaxes, EveryCodeIsOneTheSchemaAllows) {
  // Each row ties a schema path to the pair of conversions for it; the * stands for whichever
  // group holds the field. The braces at the end of a row name codes the table knows but the
  // schema field is not expected to offer, so a code belongs there only with a reason like those
  // given.
  const SchemaCodeTable tables[] = {
      // "9" is reserved by the layout for a future origin; the 4.00 schema does not take it yet.
      CodesOf("OrigemMercadoria", "ICMS/*/orig", OrigemMercadoriaParaTexto, TextoParaOrigemMercadoria, {"9"}),
      // "45" belongs to older layouts and "80" and "81" to the transport documents' ICMS; "SN"
      // marks a Simples Nacional issuer, whose groups carry CSOSN instead of CST.
      CodesOf("CSTIcms", "ICMS/*/CST", CSTIcmsParaTexto, TextoParaCSTIcms, {"45", "80", "81", "SN"}),
      CodesOf("CSOSNIcms", "ICMS/*/CSOSN", CSOSNIcmsParaTexto, TextoParaCSOSNIcms),
      CodesOf("DeterminacaoBaseIcms", "ICMS/*/modBC", DeterminacaoBaseIcmsParaTexto, TextoParaDeterminacaoBaseIcms),
      CodesOf("DeterminacaoBaseIcmsST", "ICMS/*/modBCST", DeterminacaoBaseIcmsSTParaTexto,
              TextoParaDeterminacaoBaseIcmsST),
      // "2" (disabled driver) left the ICMS groups of 4.00 for "10" and "11".
      CodesOf("MotivoDesoneracaoICMS", "ICMS/*/motDesICMS", MotivoDesoneracaoICMSParaTexto,
              TextoParaMotivoDesoneracaoICMS, {"2"}),
      CodesOf("CstIpi", "IPI/*/CST", CstIpiParaTexto, TextoParaCstIpi),
      CodesOf("CstPis", "PIS/*/CST", CstPisParaTexto, TextoParaCstPis),
      CodesOf("CstCofins", "COFINS/*/CST", CstCofinsParaTexto, TextoParaCstCofins),
      // "0" (no special regime) is never written: the writer leaves the field out for it.
      CodesOf("RegTribISSQN", "ISSQNtot/cRegTrib", RegTribISSQNParaTexto, TextoParaRegTribISSQN, {"0"}),
      CodesOf("indISS", "ISSQN/indISS", indISSParaTexto, TextoParaindISS),
      CodesOf("indIncentivo", "ISSQN/indIncentivo", indIncentivoParaTexto, TextoParaindIncentivo),
      CodesOf("IndSomaPISST", "PISST/indSomaPISST", IndSomaPISSTParaTexto, TextoParaIndSomaPISST),
      CodesOf("IndSomaCOFINSST", "COFINSST/indSomaCOFINSST", IndSomaCOFINSSTParaTexto, TextoParaIndSomaCOFINSST),
  };
  for (const SchemaCodeTable& table : tables) ExpectCodesFollowSchema(kNFeSchema, table);
}

TEST(CodesTaxes, TheIssqnSituationOfOlderLayoutsReadsBackFromItsCodes) {
  // cSitTrib left the layout in 3.00, so no schema of 4.00 lists its codes.
  ExpectEveryCodeReadsBack(ISSQNcSitTribParaTexto, TextoParaISSQNcSitTrib);
}

TEST(CodesTaxes, PisAndCofinsRefuseCodesOutsideTheirTables) {
  ExpectRead(TextoParaCstPis, "49", TpcnCstPis::pis49, true);
  // "48" lies just below a valid code and is refused, with pis01 as the value returned.
  ExpectRead(TextoParaCstPis, "48", TpcnCstPis::pis01, false);
  // Codes are matched as text, not as numbers. Read as a number, "1" would be accepted as cof01;
  // here the value is that same cof01, and only the false flag shows the refusal.
  ExpectRead(TextoParaCstCofins, "1", TpcnCstCofins::cof01, false);
}

TEST(CodesTaxes, IcmsSituationReadsTheVariantsByTheirOwnTexts) {
  using enum TpcnCSTIcms;
  // These variants write a code that belongs to a plain situation when read, so writing and
  // reading one back does not restore it. Code that must keep the variant has to use the separate
  // texts checked below. Only the value is compared here; the flag is left unchecked.
  for (const TpcnCSTIcms variant : {cstPart10, cstPart90, cstRep41, cstICMSOutraUF, cstRep60}) {
    bool ok = false;
    EXPECT_NE(TextoParaCSTIcms(ok, CSTIcmsParaTexto(variant)), variant)
        << "the layout code of variant " << static_cast<int>(variant) << " reads as the plain situation";
  }
  ExpectRead(TextoParaCSTIcms, "91", cstICMSOutraUF, true);
  // The suffix picks the variant and its case does not matter: "10part" and "10PART" both give
  // cstPart10, as "60Rep" gives cstRep60.
  ExpectRead(TextoParaCSTIcms, "10part", cstPart10, true);
  ExpectRead(TextoParaCSTIcms, "10PART", cstPart10, true);
  ExpectRead(TextoParaCSTIcms, "90part", cstPart90, true);
  ExpectRead(TextoParaCSTIcms, "41rep", cstRep41, true);
  ExpectRead(TextoParaCSTIcms, "60Rep", cstRep60, true);
  ExpectRead(TextoParaCSTIcms, "sn", cstICMSSN, true);
  // Refused texts give cstVazio, so unlike in the PIS and COFINS tables the fallback is not a real
  // situation.
  ExpectRead(TextoParaCSTIcms, "99", cstVazio, false);
  ExpectRead(TextoParaCSTIcms, "xx", cstVazio, false);
}

TEST(CodesTaxes, IcmsGroupsOfEachSituation) {
  using enum TpcnCSTIcms;
  struct Caso {
    TpcnCSTIcms valor;
    const char* idGrupo;
  } casos[] = {{cst00, "02"},      {cst41, "06"},        {cst50, "06"},     {cst90, "12"}, {cstPart10, "10a"},
               {cstPart90, "10a"}, {cstRep41, "10b"},    {cstRep60, "10b"}, {cst61, "16"}, {cst45, ""},
               {cstVazio, ""},     {cstICMSOutraUF, ""}, {cstICMSSN, ""}};
  // Situations can share a group, as cst41 and cst50 do in "06", while a variant leaves the group
  // of its plain form: cst90 is in "12" but cstPart90 in "10a", cst41 in "06" but cstRep41 in
  // "10b". An empty id marks a situation for which the function names no group, such as cst45.
  for (const Caso& caso : casos) {
    EXPECT_EQ(CSTIcmsParaIdGrupo(caso.valor), caso.idGrupo) << static_cast<int>(caso.valor);
  }
}

TEST(CodesTaxes, SimplesNacionalGroupsOfEachCode) {
  using enum TpcnCSOSNIcms;
  // Runs over a fixed range of ordinals instead of a list of names, so a newly added code is
  // checked without a change here.
  for (int ordinal = 0; ordinal < testing::kOrdinals; ++ordinal) {
    const auto valor = static_cast<TpcnCSOSNIcms>(ordinal);
    const std::string codigo = CSOSNIcmsParaTexto(valor);
    // An ordinal without a code must have no group either; otherwise the writer's group name and
    // code could disagree.
    if (codigo.empty()) {
      EXPECT_EQ(CSOSNIcmsParaGrupo(valor), "") << ordinal;
      continue;
    }
    // The function gives only the ending of the group name. An ending of "102" would make
    // ICMSSN102 and the path ICMS/ICMSSN102/CSOSN, and the schema must allow the code in that very
    // group, not merely in some group.
    const std::string grupo = "ICMSSN" + CSOSNIcmsParaGrupo(valor);
    EXPECT_TRUE(FieldOf(kNFeSchema, "ICMS/" + grupo + "/CSOSN").Allows(codigo))
        << "CSOSN " << codigo << " in " << grupo;
  }
  struct Caso {
    TpcnCSOSNIcms valor;
    const char* idGrupo;
  } casos[] = {{csosnVazio, ""},  {csosn101, "10c"}, {csosn102, "10d"}, {csosn103, "10d"},
               {csosn201, "10e"}, {csosn202, "10f"}, {csosn203, "10f"}, {csosn300, "10d"},
               {csosn400, "10d"}, {csosn500, "10g"}, {csosn900, "10h"}};
  // Here the layout's group ids are pinned, which the loop above does not look at. Codes 102, 103,
  // 300 and 400 share "10d", and 202 and 203 share "10f", while 201 stands alone in "10e".
  for (const Caso& caso : casos)
    EXPECT_EQ(CSOSNIcmsParaIdGrupo(caso.valor), caso.idGrupo) << static_cast<int>(caso.valor);
}

TEST(CodesTaxes, NotInformedIsOrdinal255WithTheEmptyCode) {
  using ST = TpcnDeterminacaoBaseIcmsST;
  using Motivo = TpcnMotivoDesoneracaoICMS;
  // 255 is pinned as a number for both enums, so values added to either must leave it alone.
  EXPECT_EQ(static_cast<int>(ST::dbisNaoInformado), 255);
  EXPECT_EQ(static_cast<int>(Motivo::mdiNaoInformado), 255);
  EXPECT_EQ(DeterminacaoBaseIcmsSTParaTexto(ST::dbisNaoInformado), "");
  EXPECT_EQ(MotivoDesoneracaoICMSParaTexto(Motivo::mdiNaoInformado), "");
  ExpectRead(TextoParaDeterminacaoBaseIcmsST, "", ST::dbisNaoInformado, true);
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "", Motivo::mdiNaoInformado, true);
  // Not informed is the answer to an empty text only. An unknown one falls back to a real value,
  // here dbisPrecoTabelado, with a false flag.
  ExpectRead(TextoParaDeterminacaoBaseIcmsST, "7", ST::dbisPrecoTabelado, false);
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "16", Motivo::mdiOlimpiadaRio2016, true);
  // The accepted codes have gaps: "16" is read just above, yet "13" is refused, so a range check
  // could not replace the table.
  ExpectRead(TextoParaMotivoDesoneracaoICMS, "13", Motivo::mdiTaxi, false);
}

// The fallback value carries no sign of the failure, so callers must look at the flag before using
// it. The near misses matter too: "0" is refused for IPI although the value returned is ipi00.
TEST(CodesTaxes, TextsWithoutARowReadAsTheFirstRow) {
  ExpectRead(TextoParaRegTribISSQN, "9", TpcnRegTribISSQN::RTISSNenhum, false);
  ExpectRead(TextoParaOrigemMercadoria, "10", TpcnOrigemMercadoria::oeNacional, false);
  ExpectRead(TextoParaDeterminacaoBaseIcms, "4", TpcnDeterminacaoBaseIcms::dbiMargemValorAgregado, false);
  ExpectRead(TextoParaCSOSNIcms, "104", TpcnCSOSNIcms::csosnVazio, false);
  // Same value as for the refused "104" but with a true flag, since an empty text is the accepted
  // way to say there is no CSOSN.
  ExpectRead(TextoParaCSOSNIcms, "", TpcnCSOSNIcms::csosnVazio, true);
  ExpectRead(TextoParaCstIpi, "0", TpcnCstIpi::ipi00, false);
  ExpectRead(TextoParaIndSomaPISST, "2", TIndSomaPISST::ispNenhum, false);
}

}  // namespace
}  // namespace pcn
