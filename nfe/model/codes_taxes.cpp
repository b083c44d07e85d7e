/*
 * Converts the tax enumerations of an item to and from their layout codes, and names the ICMS
 * groups their values are written in. Most tables are plain lists in enumeration order, where the
 * position is the ordinal; two spell out the value in each row because their first row must be a
 * value that is not first in the enumeration. The first row matters in every table used for
 * reading, since an unknown text falls back to it. The macros at the end turn each table into a
 * converter.
 */
#include "nfe/model/codes_taxes.h"

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// oeVazio comes last and has the empty code, so the fallback for an unknown text stays with the
// first entry, "0".
constexpr auto kOrigemMercadoria =
    InEnumOrder<TpcnOrigemMercadoria>({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""});

// One row holds the three texts of a CST: escrita goes into the document, leitura is the text that
// reads back as this value, and idGrupo is the group's number suffix. Writing and reading are
// separate because several values share a written code: cst41 and cstRep41 are both written "41",
// yet "41" reads as cst41 and only "41rep" gives cstRep41.
struct LinhaCSTIcms {
  TpcnCSTIcms valor;
  std::string_view escrita, leitura, idGrupo;
};
// Rows need not follow the enumeration, as each names its value. cstVazio must stay first,
// although its ordinal is 17, because unknown texts read as the first row. The leitura texts must
// stay distinct, while escrita and idGrupo may repeat: 40, 41 and 50 share group "06".
constexpr LinhaCSTIcms kCSTIcms[] = {{TpcnCSTIcms::cstVazio, "", "", ""},
                                     {TpcnCSTIcms::cst00, "00", "00", "02"},
                                     {TpcnCSTIcms::cst10, "10", "10", "03"},
                                     {TpcnCSTIcms::cst20, "20", "20", "04"},
                                     {TpcnCSTIcms::cst30, "30", "30", "05"},
                                     {TpcnCSTIcms::cst40, "40", "40", "06"},
                                     {TpcnCSTIcms::cst41, "41", "41", "06"},
                                     {TpcnCSTIcms::cst45, "45", "45", ""},
                                     {TpcnCSTIcms::cst50, "50", "50", "06"},
                                     {TpcnCSTIcms::cst51, "51", "51", "07"},
                                     {TpcnCSTIcms::cst60, "60", "60", "08"},
                                     {TpcnCSTIcms::cst70, "70", "70", "09"},
                                     {TpcnCSTIcms::cst80, "80", "80", "10"},
                                     {TpcnCSTIcms::cst81, "81", "81", "11"},
                                     {TpcnCSTIcms::cst90, "90", "90", "12"},
                                     {TpcnCSTIcms::cstICMSOutraUF, "90", "91", ""},
                                     {TpcnCSTIcms::cstICMSSN, "SN", "SN", ""},
                                     {TpcnCSTIcms::cstPart10, "10", "10part", "10a"},
                                     {TpcnCSTIcms::cstPart90, "90", "90part", "10a"},
                                     {TpcnCSTIcms::cstRep41, "41", "41rep", "10b"},
                                     {TpcnCSTIcms::cstRep60, "60", "60rep", "10b"},
                                     {TpcnCSTIcms::cst02, "02", "02", "13"},
                                     {TpcnCSTIcms::cst15, "15", "15", "14"},
                                     {TpcnCSTIcms::cst53, "53", "53", "15"},
                                     {TpcnCSTIcms::cst61, "61", "61", "16"}};
// The three lookup tables are drawn from the same rows, so a CST added above reaches writing,
// reading and group number together.
constexpr auto kCSTIcmsEscrita = Coluna(kCSTIcms, &LinhaCSTIcms::escrita);
constexpr auto kCSTIcmsLeitura = Coluna(kCSTIcms, &LinhaCSTIcms::leitura);
constexpr auto kCSTIcmsIdGrupo = Coluna(kCSTIcms, &LinhaCSTIcms::idGrupo);

// This list and the two after it run in parallel by ordinal and must change together. For
// csosn300, ordinal 7, they give "300", group "102" and number "10d", hence the group ICMSSN102
// numbered N10d.
constexpr auto kCSOSNIcms =
    InEnumOrder<TpcnCSOSNIcms>({"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
constexpr auto kCSOSNIcmsGrupo =
    InEnumOrder<TpcnCSOSNIcms>({"", "101", "102", "102", "201", "202", "202", "102", "102", "500", "900"});
constexpr auto kCSOSNIcmsIdGrupo =
    InEnumOrder<TpcnCSOSNIcms>({"", "10c", "10d", "10d", "10e", "10f", "10f", "10d", "10d", "10g", "10h"});
// dbiNenhum is the next ordinal, 4, so its empty code fits in the plain list.
constexpr auto kDeterminacaoBaseIcms = InEnumOrder<TpcnDeterminacaoBaseIcms>({"0", "1", "2", "3", ""});
// Here the value for not informed is 255, far from the last listed ordinal, 6, so the builder adds
// its row separately.
constexpr auto kModBCST = InEnumOrderThenNotInformed<TpcnDeterminacaoBaseIcmsST>({"0", "1", "2", "3", "4", "5", "6"});
// Up to "12" the code is the ordinal plus one, then it jumps: ordinal 12 gives "16" and ordinal 13
// gives "90". The code therefore cannot be computed from the ordinal.
constexpr auto kMotDesICMS = InEnumOrderThenNotInformed<TpcnMotivoDesoneracaoICMS>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"});
// Follows the enumeration, not the numbers: ordinal 3 is "99" and ordinal 4 is "01". Sorting this
// list would pair values with wrong codes.
constexpr auto kCstIpi =
    InEnumOrder<TpcnCstIpi>({"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"});
// Serves both the PIS and the COFINS enumeration, whose members run in the same order; a code
// added here needs a member at the same position in both. Ordinal 9, for example, is "49" in each.
constexpr std::string_view kCodigosCstPisCofins[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                                     "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                                     "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
constexpr auto kCstPis = InEnumOrder<TpcnCstPis>(kCodigosCstPisCofins);
constexpr auto kCstCofins = InEnumOrder<TpcnCstCofins>(kCodigosCstPisCofins);
constexpr auto kISSQNcSitTrib = InEnumOrder<TpcnISSQNcSitTrib>({"", "N", "R", "S", "I"});
// RTISSNenhum is the last member but must be the first row, as the fallback for unknown texts. A
// list by position would give "0" to RTISSMicroempresaMunicipal instead.
constexpr CodeRow<TpcnRegTribISSQN> kRegTribISSQN[] = {
    {TpcnRegTribISSQN::RTISSNenhum, "0"},      {TpcnRegTribISSQN::RTISSMicroempresaMunicipal, "1"},
    {TpcnRegTribISSQN::RTISSEstimativa, "2"},  {TpcnRegTribISSQN::RTISSSociedadeProfissionais, "3"},
    {TpcnRegTribISSQN::RTISSCooperativa, "4"}, {TpcnRegTribISSQN::RTISSMEI, "5"},
    {TpcnRegTribISSQN::RTISSMEEPP, "6"}};
// Codes start at 1 and ordinals at 0, so iiExigivel is "1". There is no empty entry: an empty text
// is an unknown one and falls back to that first value.
constexpr auto kIndISS = InEnumOrder<TpcnindISS>({"1", "2", "3", "4", "5", "6", "7"});
constexpr auto kIndIncentivo = InEnumOrder<TpcnindIncentivo>({"1", "2"});
// The empty entry shifts the codes by one: ordinal 1 is "0", left out of the total, and ordinal 2
// is "1", included in it.
constexpr std::string_view kCodigosIndSoma[] = {"", "0", "1"};
constexpr auto kIndSomaPISST = InEnumOrder<TIndSomaPISST>(kCodigosIndSoma);
constexpr auto kIndSomaCOFINSST = InEnumOrder<TIndSomaCOFINSST>(kCodigosIndSoma);

}  // namespace

// Each pair shares one table except CST of ICMS, which writes from one column and reads from
// another. The last three converters have no reading side, because their group texts repeat and
// could not lead back to a single value.
PCN_TEXTO_DO_VALOR(OrigemMercadoriaParaTexto, TpcnOrigemMercadoria, kOrigemMercadoria)
PCN_VALOR_DO_TEXTO(TextoParaOrigemMercadoria, TpcnOrigemMercadoria, kOrigemMercadoria)
PCN_TEXTO_DO_VALOR(CSTIcmsParaTexto, TpcnCSTIcms, kCSTIcmsEscrita)
PCN_VALOR_DO_TEXTO(TextoParaCSTIcms, TpcnCSTIcms, kCSTIcmsLeitura)
PCN_TEXTO_DO_VALOR(CSOSNIcmsParaTexto, TpcnCSOSNIcms, kCSOSNIcms)
PCN_VALOR_DO_TEXTO(TextoParaCSOSNIcms, TpcnCSOSNIcms, kCSOSNIcms)
PCN_TEXTO_DO_VALOR(DeterminacaoBaseIcmsParaTexto, TpcnDeterminacaoBaseIcms, kDeterminacaoBaseIcms)
PCN_VALOR_DO_TEXTO(TextoParaDeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms, kDeterminacaoBaseIcms)
PCN_TEXTO_DO_VALOR(DeterminacaoBaseIcmsSTParaTexto, TpcnDeterminacaoBaseIcmsST, kModBCST)
PCN_VALOR_DO_TEXTO(TextoParaDeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST, kModBCST)
PCN_TEXTO_DO_VALOR(MotivoDesoneracaoICMSParaTexto, TpcnMotivoDesoneracaoICMS, kMotDesICMS)
PCN_VALOR_DO_TEXTO(TextoParaMotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS, kMotDesICMS)
PCN_TEXTO_DO_VALOR(CstIpiParaTexto, TpcnCstIpi, kCstIpi)
PCN_VALOR_DO_TEXTO(TextoParaCstIpi, TpcnCstIpi, kCstIpi)
PCN_TEXTO_DO_VALOR(CstPisParaTexto, TpcnCstPis, kCstPis)
PCN_VALOR_DO_TEXTO(TextoParaCstPis, TpcnCstPis, kCstPis)
PCN_TEXTO_DO_VALOR(CstCofinsParaTexto, TpcnCstCofins, kCstCofins)
PCN_VALOR_DO_TEXTO(TextoParaCstCofins, TpcnCstCofins, kCstCofins)
PCN_TEXTO_DO_VALOR(ISSQNcSitTribParaTexto, TpcnISSQNcSitTrib, kISSQNcSitTrib)
PCN_VALOR_DO_TEXTO(TextoParaISSQNcSitTrib, TpcnISSQNcSitTrib, kISSQNcSitTrib)
PCN_TEXTO_DO_VALOR(RegTribISSQNParaTexto, TpcnRegTribISSQN, kRegTribISSQN)
PCN_VALOR_DO_TEXTO(TextoParaRegTribISSQN, TpcnRegTribISSQN, kRegTribISSQN)
PCN_TEXTO_DO_VALOR(indISSParaTexto, TpcnindISS, kIndISS)
PCN_VALOR_DO_TEXTO(TextoParaindISS, TpcnindISS, kIndISS)
PCN_TEXTO_DO_VALOR(indIncentivoParaTexto, TpcnindIncentivo, kIndIncentivo)
PCN_VALOR_DO_TEXTO(TextoParaindIncentivo, TpcnindIncentivo, kIndIncentivo)
PCN_TEXTO_DO_VALOR(IndSomaPISSTParaTexto, TIndSomaPISST, kIndSomaPISST)
PCN_VALOR_DO_TEXTO(TextoParaIndSomaPISST, TIndSomaPISST, kIndSomaPISST)
PCN_TEXTO_DO_VALOR(IndSomaCOFINSSTParaTexto, TIndSomaCOFINSST, kIndSomaCOFINSST)
PCN_VALOR_DO_TEXTO(TextoParaIndSomaCOFINSST, TIndSomaCOFINSST, kIndSomaCOFINSST)
PCN_TEXTO_DO_VALOR(CSTIcmsParaIdGrupo, TpcnCSTIcms, kCSTIcmsIdGrupo)
PCN_TEXTO_DO_VALOR(CSOSNIcmsParaGrupo, TpcnCSOSNIcms, kCSOSNIcmsGrupo)
PCN_TEXTO_DO_VALOR(CSOSNIcmsParaIdGrupo, TpcnCSOSNIcms, kCSOSNIcmsIdGrupo)

}  // namespace pcn
