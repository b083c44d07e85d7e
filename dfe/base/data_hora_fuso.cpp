/*
 * Gives the current time as seen in the state of a component, by moving the machine's local time
 * to UTC and from there to the state's offset. When the component follows the system zone, the
 * local time is returned directly and the state's offset is not asked for.
 */
#include "dfe/base/data_hora_fuso.h"

#include <ctime>

#include "dfe/base/dfe_exception.h"
#include "dfe/base/texto_documento.h"

namespace dfe {

namespace {

// Minutes east of UTC of a "+hh:mm" / "-hh:mm" text.
int MinutosDoFuso(const std::string& fuso) {
  const bool formato = fuso.size() == 6 && (fuso[0] == '+' || fuso[0] == '-') && fuso[3] == ':' &&
                       texto::ApenasDigitos(std::string_view(fuso).substr(1, 2)) &&
                       texto::ApenasDigitos(std::string_view(fuso).substr(4, 2));
  if (!formato) throw EZOViDFeException("Fuso horário inválido: " + fuso);
  // The sign applies to hours and minutes together: "-03:30" gives -210.
  const int minutos = ((fuso[1] - '0') * 10 + (fuso[2] - '0')) * 60 + (fuso[4] - '0') * 10 + (fuso[5] - '0');
  return fuso[0] == '-' ? -minutos : minutos;
}

int MinutosDaMaquina(util::DateTime momento) {
  const std::time_t t = momento.ToTimeT();
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds east of UTC and includes any daylight saving in force at that moment.
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

util::DateTime DataHoraAtualDoFuso(const IFusoHorarioComponente& componente) {
  const util::DateTime agora = util::Now();
  if (componente.FusoPeloSistema()) return agora;
  const int fusoDaUF = MinutosDoFuso(componente.FusoDaUF(agora));
  // At 10:00 on a machine at -03:00 this gives 13:00, and a state at -04:00 then gets 09:00.
  const util::DateTime utc = agora.AddSeconds(-60.0 * MinutosDaMaquina(agora));
  return utc.AddSeconds(60.0 * fusoDaUF);
}

}  // namespace dfe
