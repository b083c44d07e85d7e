/*
 * Forwards port calls to callbacks, each tested for being set before it is called. In Conectar and
 * Desconectar the base class runs first, so the port string is stored and the call logged before
 * an event runs.
 */
#include "devices/ports/device_hook.h"

#include <algorithm>

#include "devices/ports/device.h"
#include "util/wait.h"

namespace devices {

void TZOViDeviceHook::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  TZOViDeviceClass::Conectar(aPorta, aTimeOutMilissegundos);
  if (HookAtivar) HookAtivar(aPorta, Owner().DeviceToString(false));
}

void TZOViDeviceHook::Desconectar(bool ignorarErros) {
  TZOViDeviceClass::Desconectar(ignorarErros);
  if (HookDesativar) HookDesativar(Porta());
}

void TZOViDeviceHook::EnviaString(const std::string& aString) {
  if (!HookEnviaString) return;
  GravaLog("  TZOViDeviceHook.EnviaString");
  HookEnviaString(aString);
}

std::string TZOViDeviceHook::LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) {
  std::string result;
  if (!HookLeString) return result;
  // A count of 0 or less becomes 1, so the first piece that is not empty ends the loop.
  std::size_t wanted = static_cast<std::size_t>(std::max(numBytes, 1));
  const util::wait::Deadline deadline{util::wait::Millis(aTimeOutMilissegundos)};
  do {
    std::string piece;
    HookLeString(static_cast<int>(wanted), aTimeOutMilissegundos, piece);
    if (!terminador.empty() && piece.ends_with(terminador)) {
      piece.resize(piece.size() - terminador.size());
      // Zero ends the loop however short the result is: asked for 10 with terminator ";", a piece
      // "OK;" returns "OK".
      wanted = 0;
    }
    result += piece;
    if (piece.empty() && wanted > 0) util::wait::Sleep(util::wait::Millis(kEmptyReadPauseMs));
  } while (result.size() < wanted && !deadline.Expired());
  return result;
}

}  // namespace devices
