// Totals of the document: ICMSTot always, ISSQNtot and retTrib when they hold values.
#include "nfe/model/nfe_writer.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

constexpr std::string_view kDescricaoValorServico =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";

}  // namespace

// The order of the calls is the order of the groups inside total. The last two may return without
// writing anything, but the total group is opened and closed regardless.
void TNFeW::GerarTotal() {
  Gerador.wGrupo("total", "W01");
  GerarICMSTot();
  GerarISSQNtot();
  GerarRetTrib();
  Gerador.wGrupo("/total");
}

// Writes the fields in one fixed sequence and lets the layout version switch some of them on.
// There is no test for empty totals, so the group is present even when every amount is zero.
void TNFeW::GerarICMSTot() {
  const TICMSTot& tot = NFe.Total.ICMSTot;
  const bool de310 = VersaoAPartirDe(3.10);
  const bool de400 = VersaoAPartirDe(4.00);
  // Fixes the type and the size range, so each line below states just what varies. The occurrence
  // argument is 1 for some fields and 0 for others, and it goes to wCampo unchanged.
  const auto valor = [this](std::string_view id, std::string_view tag, int ocorrencias, Currency v,
                            std::string_view descricao) {
    Gerador.wCampo(T::tcDe2, id, tag, 1, 15, static_cast<std::int16_t>(ocorrencias), v, descricao);
  };
  Gerador.wGrupo("ICMSTot", "W02");
  valor("W03", "vBC", 1, tot.vBC, "Valor da BC do ICMS");
  valor("W04", "vICMS", 1, tot.vICMS, "Valor do ICMS");
  // From layout 3.10 on, vICMSDeson is passed with occurrence 1 and the three interstate amounts
  // with 0.
  if (de310) {
    valor("W04a", "vICMSDeson", 1, tot.vICMSDeson, "Valor do ICMS Desoneração");
    valor("W04c", "vFCPUFDest", 0, tot.vFCPUFDest, "Valor do ICMS");
    valor("W04e", "vICMSUFDest", 0, tot.vICMSUFDest, "Valor do ICMS");
    valor("W04g", "vICMSUFRemet", 0, tot.vICMSUFRemet, "Valor do ICMS");
  }
  // The 4.00 fields are spread over three separate tests instead of one block because the calls
  // set the output order: vFCP has to fall between the W04 fields and W05.
  if (de400) valor("W04h", "vFCP", 1, tot.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  valor("W05", "vBCST", 1, tot.vBCST, "Valor da BC do ICMS ST");
  valor("W06", "vST", 1, tot.vST, "Valor TOTAL Icms substituição Tributária");
  if (de400) {
    valor("W06a", "vFCPST", 1, tot.vFCPST, "Valor do FCP retido por Substituição Tributária");
    valor("W06b", "vFCPSTRet", 1, tot.vFCPSTRet, "Valor do FCP retido por Substituição Tributária");
    // From here to W06e each quantity comes right before its tax amount. The quantities pass
    // through the same two-decimal helper as the money values.
    valor("W06b1", "qBCMono", 0, tot.qBCMono, "Quantidade tributada");
    valor("W06c", "vICMSMono", 0, tot.vICMSMono, "Valor do ICMS próprio");
    valor("W06c1", "qBCMonoReten", 0, tot.qBCMonoReten, "Quantidade tributada sujeita a retenção");
    valor("W06d", "vICMSMonoReten", 0, tot.vICMSMonoReten, "Valor do ICMS com retenção");
    valor("W06d1", "qBCMonoRet", 0, tot.qBCMonoRet, "Quantidade tributada retida anteriormente");
    valor("W06e", "vICMSMonoRet", 0, tot.vICMSMonoRet, "Valor do ICMS retido anteriormente");
  }
  valor("W07", "vProd", 1, tot.vProd, "Valor Total Bruto dos Produtos ou Serviços");
  valor("W08", "vFrete", 1, tot.vFrete, "Valor Total do Frete");
  valor("W09", "vSeg", 1, tot.vSeg, "Valor Total do Seguro");
  valor("W10", "vDesc", 1, tot.vDesc, "Valor do desconto");
  valor("W11", "vII", 1, tot.vII, "Valor do Imposto de Importação");
  valor("W12", "vIPI", 1, tot.vIPI, "Valor do Imposto sobre Produtos Industrializados");
  // Stands apart from the other 4.00 fields so that W12a follows vIPI.
  if (de400) valor("W12a", "vIPIDevol", 1, tot.vIPIDevol, "Valor do IPI Devolvido");
  valor("W13", "vPIS", 1, tot.vPIS, "Valor do PIS");
  valor("W14", "vCOFINS", 1, tot.vCOFINS, "Valor do COFINS");
  valor("W15", "vOutro", 1, tot.vOutro, "Outras Despesas Acessórias");
  valor("W16", "vNF", 1, tot.vNF, "Valor Total do DF-e");
  valor("W16a", "vTotTrib", 0, tot.vTotTrib, "Valor Aproximado Total de Tributos");
  Gerador.wGrupo("/ICMSTot");
}

// Five amounts decide whether the group exists, and one above zero is enough. The other fields do
// not count: vISSRet 50 with those five at zero writes nothing, so a new field that should open
// the group must be added to this test.
void TNFeW::GerarISSQNtot() {
  const TISSQNtot& tot = NFe.Total.ISSQNtot;
  const Currency zero;
  if (tot.vServ <= zero && tot.vBC <= zero && tot.vISS <= zero && tot.vPIS <= zero && tot.vCOFINS <= zero) return;
  // Unlike its namesake in GerarICMSTot, this helper has no occurrence parameter and passes 0 for
  // every amount.
  const auto valor = [this](std::string_view id, std::string_view tag, Currency v, std::string_view descricao) {
    Gerador.wCampo(T::tcDe2, id, tag, 1, 15, 0, v, descricao);
  };
  Gerador.wGrupo("ISSQNtot", "W17");
  valor("W18", "vServ", tot.vServ, kDescricaoValorServico);
  valor("W19", "vBC", tot.vBC, "Valor da BC do ICMS");
  valor("W20", "vISS", tot.vISS, "Valor do Imposto sobre Serviço");
  valor("W21", "vPIS", tot.vPIS, "Valor do PIS");
  valor("W22", "vCOFINS", tot.vCOFINS, "Valor do COFINS");
  // Before 3.10 the group ends with vCOFINS. From 3.10 on, dCompet is the one field here passed
  // with occurrence 1, whatever date it holds.
  if (VersaoAPartirDe(3.10)) {
    Gerador.wCampo(T::tcDat, "W22a", "dCompet", 10, 10, 1, tot.dCompet, "Data da Prestação do Serviço");
    valor("W22b", "vDeducao", tot.vDeducao, "Valor da Dedução");
    valor("W22c", "vOutro", tot.vOutro, "Valor Outras Deduções");
    valor("W22d", "vDescIncond", tot.vDescIncond, "Valor Desconto Incondicionado");
    valor("W22e", "vDescCond", tot.vDescCond, "Valor Desconto Condicionado");
    valor("W22f", "vISSRet", tot.vISSRet, "Valor Retenção ISS");
    // The value for "no regime" skips the field altogether, so it never reaches the text
    // conversion.
    if (tot.cRegTrib != TpcnRegTribISSQN::RTISSNenhum)
      Gerador.wCampo(T::tcStr, "W22g", "cRegTrib", 1, 1, 0, RegTribISSQNParaTexto(tot.cRegTrib),
                     "Código do Regime Especial de Tributação");
  }
  Gerador.wGrupo("/ISSQNtot");
}

// All seven amounts tested here are also the ones written, so any positive amount opens the group.
// With vRetPIS 6.50 and the rest zero, the group is opened and all seven fields go to wCampo.
void TNFeW::GerarRetTrib() {
  const TretTrib& ret = NFe.Total.retTrib;
  const Currency zero;
  // The comparison is "zero or less", so negative amounts by themselves leave the group out.
  if (ret.vRetPIS <= zero && ret.vRetCOFINS <= zero && ret.vRetCSLL <= zero && ret.vBCIRRF <= zero &&
      ret.vIRRF <= zero && ret.vBCRetPrev <= zero && ret.vRetPrev <= zero)
    return;
  const auto valor = [this](std::string_view id, std::string_view tag, Currency v, std::string_view descricao) {
    Gerador.wCampo(T::tcDe2, id, tag, 1, 15, 0, v, descricao);
  };
  Gerador.wGrupo("retTrib", "W23");
  valor("W24", "vRetPIS", ret.vRetPIS, "Valor Retido do PIS");
  valor("W25", "vRetCOFINS", ret.vRetCOFINS, "Valor Retido do COFINS");
  valor("W26", "vRetCSLL", ret.vRetCSLL, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
  valor("W27", "vBCIRRF", ret.vBCIRRF, "Base de Cálculo do IRRF");
  valor("W28", "vIRRF", ret.vIRRF, "Valor do Imposto de Renda Retido na Fonte");
  valor("W29", "vBCRetPrev", ret.vBCRetPrev, "Base de Cálculo da Retenção da Previdência Social");
  valor("W30", "vRetPrev", ret.vRetPrev, "Valor da Retenção da Previdência Social");
  Gerador.wGrupo("/retTrib");
}

}  // namespace pcn
