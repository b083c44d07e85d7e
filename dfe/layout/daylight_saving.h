#pragma once
// Brazil's former daylight-saving season, as the offsets of past documents need it: it ran
// from the third Sunday of October (4 November in 2018) to the third Sunday of February (a
// week later when that Sunday was Carnival's) in MT, MS, GO, MG, ES, RJ, SP, PR, SC, RS and
// DF, and ended for good in February 2019.
#include <string_view>

#include "util/datetime.h"

namespace pcn {

// Whether `dataHora` lies in a season (from its first day at 00:00 to its last day at 00:00,
// both included) and `uf` occurs, as plain text, in the list of states that observed it.
bool EmHorarioDeVerao(std::string_view uf, util::DateTime dataHora);

// First day of the season starting in `ano`; the empty date from 2019 on, which excludes no
// moment.
util::DateTime InicioHorarioDeVerao(int ano);
// Last day of the season that started the year before `ano`; the empty date from 2020 on,
// which no moment precedes.
util::DateTime FimHorarioDeVerao(int ano);

util::DateTime PrimeiroDomingo(int ano, int mes);
util::DateTime TerceiroDomingo(int ano, int mes);
util::DateTime TercaDeCarnaval(int ano);  // 47 days before Easter
// Easter by Gauss's rule with the constants 24 and 5 (valid for 1900 to 2099, without the
// rule's two exception dates).
util::DateTime DomingoDePascoa(int ano);

}  // namespace pcn
