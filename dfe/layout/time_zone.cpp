/*
 * Finds the UTC offset for a document and moves clock times from one offset to another.
 * ObterFusoHorario picks the source by the mode of the setting: the state tables, the stored text
 * or the machine. Offsets travel as six-character texts and are turned into signed minutes for
 * arithmetic; ValidarFuso guards both the stored text and that conversion. The overloads without a
 * setting read the single process-wide one, so a change to it affects their later calls.
 */
#include "dfe/layout/time_zone.h"

#include <cstdlib>
#include <ctime>

#include "dfe/layout/daylight_saving.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/pcn_error.h"
#include "util/strings.h"

namespace pcn {
namespace {

// The dots on both sides let a search for ".AM." match a whole entry and not letters that span two
// entries.
constexpr std::string_view kEstadosMenos4 = ".AM.RR.RO.MT.MS.";
constexpr std::string_view kEstadosMenos3 = ".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.";

std::string FusoDoEstado(std::string_view uf, util::DateTime dataHora) {
  const std::string estado = uf.empty() || uf == "90" || uf == "91" ? "DF" : std::string(uf);
  const bool verao = EmHorarioDeVerao(estado, dataHora);
  const std::string marcado = "." + estado + ".";
  // Daylight saving moves the clock one hour forward, so -04:00 becomes -03:00.
  if (kEstadosMenos4.find(marcado) != std::string_view::npos) return verao ? "-03:00" : "-04:00";
  if (kEstadosMenos3.find(marcado) != std::string_view::npos) return verao ? "-02:00" : "-03:00";
  if (estado == "AC") return "-05:00";
  return "-03:00";
}

// The sign is written apart from the absolute value, so the division and remainder work on a
// positive number: -210 gives 3 and 30, hence "-03:30".
std::string TextoDoFuso(long minutos) {
  const long absoluto = std::labs(minutos);
  return (minutos < 0 ? "-" : "+") + InteiroComZeros(absoluto / 60, 2) + ":" + InteiroComZeros(absoluto % 60, 2);
}

bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// The number written by two digits; -99 when they are not both digits.
int DoisDigitos(std::string_view texto) {
  if (!EhDigito(texto[0]) || !EhDigito(texto[1])) return -99;
  return (texto[0] - '0') * 10 + (texto[1] - '0');
}

// The length is checked first because the later steps read fixed positions up to the sixth
// character.
void ValidarFuso(std::string_view texto) {
  if (texto.size() != 6) throw Error("Tamanho de TimeZone deve ser 6. Ex: -03:00");
  if (texto[0] != '+' && texto[0] != '-') throw Error("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
  if (texto[3] != ':') throw Error("Quarto caractere deve ser \":\". Ex: -03:00");
  const int digitosDaHora = DoisDigitos(texto.substr(1, 2));
  const int horas = texto[0] == '-' ? -digitosDaHora : digitosDaHora;
  if (digitosDaHora < 0 || horas < -11 || horas > 14) throw Error("Hora deve estar entre -11 a +14. Ex: -03:00");
  const int minutos = DoisDigitos(texto.substr(4, 2));
  if (minutos < 0 || minutos > 59) throw Error("Minuto deve estar entre 0 a 59. Ex: -03:00");
}

// The minutes of a valid offset text: "-03:00" is -180.
long MinutosDoFuso(std::string_view fuso) {
  // Validation comes first so that the -99 of DoisDigitos cannot enter the sum.
  ValidarFuso(fuso);
  const long minutos = DoisDigitos(fuso.substr(1, 2)) * 60L + DoisDigitos(fuso.substr(4, 2));
  return fuso[0] == '-' ? -minutos : minutos;
}

// The machine's offset, in minutes, at its local date-time `horaLocal`.
long MinutosDaMaquina(util::DateTime horaLocal) {
  const std::time_t momento = horaLocal.ToTimeT();
  std::tm local{};
  localtime_r(&momento, &local);
  // tm_gmtoff counts seconds east of UTC: 19800 for +05:30 gives 330 minutes.
  return local.tm_gmtoff / 60;
}

}  // namespace

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
  // Setting the current mode again must not touch the stored text.
  if (modo == modo_) return;
  modo_ = modo;
  if (modo_ != TTimeZoneModoDeteccao::tzManual) {
    timeZoneStr_.clear();
  } else if (timeZoneStr_.empty()) {
    timeZoneStr_ = FusoHorarioSistema();
  }
}

void TTimeZoneConf::SetTimeZoneStr(std::string_view texto) {
  if (texto == timeZoneStr_) return;
  if (modo_ != TTimeZoneModoDeteccao::tzManual) {
    timeZoneStr_.clear();
    return;
  }
  if (util::Trim(texto).empty()) {
    timeZoneStr_ = FusoHorarioSistema();
    return;
  }
  // Throws before the assignment below, which is what keeps the old text after a refusal.
  ValidarFuso(texto);
  timeZoneStr_ = std::string(texto);
}

void TTimeZoneConf::Assign(const TTimeZoneConf& origem) {
  modo_ = origem.modo_;
  timeZoneStr_ = origem.timeZoneStr_;
}

TTimeZoneConf& ConfiguracaoFusoHorario() {
  static TTimeZoneConf configuracao;
  return configuracao;
}

std::string ObterFusoHorario(std::string_view uf, util::DateTime dataHora) {
  return ObterFusoHorario(ConfiguracaoFusoHorario(), uf, dataHora);
}

std::string ObterFusoHorario(const TTimeZoneConf& configuracao, std::string_view uf, util::DateTime dataHora) {
  switch (configuracao.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzPCN: return FusoDoEstado(uf, dataHora);
    case TTimeZoneModoDeteccao::tzManual: return configuracao.TimeZoneStr();
    case TTimeZoneModoDeteccao::tzSistema: break;
  }
  return FusoHorarioSistema();
}

std::string FusoHorarioSistema() { return TextoDoFuso(MinutosDaMaquina(util::Now())); }

std::string FusoDoTexto(std::string_view dataHora) {
  const std::string texto = util::Trim(dataHora);
  // The "Z" test precedes the length test, and only the capital letter is recognised.
  if (texto.ends_with('Z')) return "+00:00";
  if (texto.size() < 6) return {};
  const std::string fuso = texto.substr(texto.size() - 6);
  try {
    ValidarFuso(fuso);
  } catch (const Error&) {
    return {};
  }
  return fuso;
}

util::DateTime MudarDeFuso(util::DateTime hora, std::string_view de, std::string_view para) {
  // This return comes before any validation, so an invalid offset paired with an empty one does
  // not throw.
  if (de.empty() || para.empty() || hora.IsEmpty()) return hora;
  // Target minus source: from "-03:00" to "+00:00" is 0 - (-180), or 180 minutes forward.
  return hora.AddSeconds(static_cast<double>(MinutosDoFuso(para) - MinutosDoFuso(de)) * 60);
}

util::DateTime HoraNoFuso(util::DateTime horaLocal, std::string_view fuso) {
  if (horaLocal.IsEmpty()) return horaLocal;
  // The machine's offset is taken at horaLocal and not at the present moment, so a time from the
  // other season is converted with the offset that applied then.
  return MudarDeFuso(horaLocal, TextoDoFuso(MinutosDaMaquina(horaLocal)), fuso);
}

util::DateTime HoraDoEstado(const TTimeZoneConf& configuracao, std::string_view uf, util::DateTime horaLocal) {
  // In tzPCN horaLocal also decides whether the state is in its daylight-saving season.
  return HoraNoFuso(horaLocal, ObterFusoHorario(configuracao, uf, horaLocal));
}

}  // namespace pcn
