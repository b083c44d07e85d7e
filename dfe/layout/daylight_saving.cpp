/*
 * Decides from calendar arithmetic alone whether a moment lies in a season. The month picks the
 * year in which the season began; its two ends are then derived from the Sundays of October or
 * November and of February. The end also depends on Carnival, which is counted back from a
 * computed Easter. Each function works from its arguments and keeps no state.
 */
#include "dfe/layout/daylight_saving.h"

namespace pcn {
namespace {

constexpr std::string_view kEstadosComHorarioDeVerao = ".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.";
constexpr int kDomingo = 1;

}  // namespace

bool EmHorarioDeVerao(std::string_view uf, util::DateTime dataHora) {
  const util::DateParts partes = dataHora.Decode();
  // From January to September the season in question started the year before.
  const int anoDeInicio = partes.month <= 9 ? partes.year - 1 : partes.year;
  // January 2018 takes 2017 as its starting year, so its season runs from 15 October 2017 to 18
  // February 2018.
  const util::DateTime inicio = InicioHorarioDeVerao(anoDeInicio);
  const util::DateTime fim = FimHorarioDeVerao(anoDeInicio + 1);
  return inicio <= dataHora && dataHora <= fim && kEstadosComHorarioDeVerao.find(uf) != std::string_view::npos;
}

util::DateTime InicioHorarioDeVerao(int ano) {
  if (ano >= 2019) return {};
  if (ano == 2018) return PrimeiroDomingo(2018, 11);
  return TerceiroDomingo(ano, 10);
}

util::DateTime FimHorarioDeVerao(int ano) {
  if (ano >= 2020) return {};
  const util::DateTime terceiroDomingo = TerceiroDomingo(ano, 2);
  // Tuesday less two days is Carnival Sunday. In 2015 both dates are 15 February, so the season
  // ends on the 22nd.
  const util::DateTime domingoDeCarnaval = TercaDeCarnaval(ano).AddDays(-2);
  return terceiroDomingo == domingoDeCarnaval ? terceiroDomingo.AddDays(7) : terceiroDomingo;
}

util::DateTime PrimeiroDomingo(int ano, int mes) {
  util::DateTime dia = util::DateTime::Encode(ano, mes, 1);
  while (dia.DayOfWeek() != kDomingo) dia = dia.AddDays(1);
  return dia;
}

util::DateTime TerceiroDomingo(int ano, int mes) { return PrimeiroDomingo(ano, mes).AddDays(14); }

util::DateTime TercaDeCarnaval(int ano) { return DomingoDePascoa(ano).AddDays(-47); }

util::DateTime DomingoDePascoa(int ano) {
  const int a = (19 * (ano % 19) + 24) % 30;
  const int b = (2 * (ano % 4) + 4 * (ano % 7) + 6 * a + 5) % 7;
  // a + b counts the days after 22 March, so 9 is still 31 March. For 2015, a = 13 and b = 1 give
  // 5 April.
  if (a + b > 9) return util::DateTime::Encode(ano, 4, a + b - 9);
  return util::DateTime::Encode(ano, 3, a + b + 22);
}

}  // namespace pcn
