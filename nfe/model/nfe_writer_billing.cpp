// Billing group of the document (cobr): the invoice (fat) and its instalments (dup).
#include "nfe/model/nfe_writer.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

bool FaturaPreenchida(const TFat& fat) {
  return !util::Trim(fat.nFat).empty() || fat.vOrig > Currency() || fat.vDesc > Currency() || fat.vLiq > Currency();
}

}  // namespace

void TNFeW::GerarCobr() {
  if (!FaturaPreenchida(NFe.Cobr.Fat) && NFe.Cobr.Dup.Count() == 0) return;
  Gerador.wGrupo("cobr", "Y01");
  GerarFat();
  GerarDup();
  Gerador.wGrupo("/cobr");
}

void TNFeW::GerarFat() {
  const TFat& fat = NFe.Cobr.Fat;
  if (!FaturaPreenchida(fat)) return;
  // The option makes the values required; the number is written only when there is one,
  // since the schema allows no empty number.
  const std::int16_t ocorrencias = Opcoes.CamposFatObrigatorios && VersaoAPartirDe(4.00) ? 1 : 0;
  Gerador.wGrupo("fat", "Y02");
  Gerador.wCampo(T::tcStr, "Y03", "nFat", 1, 60, 0, fat.nFat, "Número da fatura");
  Gerador.wCampo(T::tcDe2, "Y04", "vOrig", 1, 15, ocorrencias, fat.vOrig, "Valor Original da Fatura");
  Gerador.wCampo(T::tcDe2, "Y05", "vDesc", 1, 15, ocorrencias, fat.vDesc, "Valor do desconto");
  Gerador.wCampo(T::tcDe2, "Y06", "vLiq", 1, 15, ocorrencias, fat.vLiq, "Valor Líquido da Fatura");
  Gerador.wGrupo("/fat");
}

void TNFeW::GerarDup() {
  const TDupCollection& duplicatas = NFe.Cobr.Dup;
  const std::int16_t ocorrencias = VersaoAPartirDe(4.00) ? 1 : 0;
  for (int i = 0; i < duplicatas.Count(); ++i) {
    const TDupCollectionItem& dup = duplicatas[i];
    Gerador.wGrupo("dup", "Y07");
    Gerador.wCampo(T::tcStr, "Y08", "nDup", 1, 60, ocorrencias, dup.nDup, "Número da duplicata");
    Gerador.wCampo(T::tcDat, "Y09", "dVenc", 10, 10, ocorrencias, dup.dVenc, "Data de vencimento");
    Gerador.wCampo(T::tcDe2, "Y10", "vDup", 1, 15, 1, dup.vDup, "Valor da duplicata");
    Gerador.wGrupo("/dup");
  }
  if (duplicatas.Count() > 120) AlertaMaximo("Y07", "dup", "Numero do item", 120);
}

}  // namespace pcn
