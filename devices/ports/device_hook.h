#pragma once
// The hook port: every open, close, write and read goes to an event the owner set (the
// printer uses it to drive printers through their makers' libraries). Without an event the
// operation does nothing: writes are dropped and reads are empty.
#include <string>

#include "devices/ports/device_class.h"
#include "devices/ports/device_types.h"

namespace devices {

class TZOViDeviceHook : public TZOViDeviceClass {
 public:
  // Pause between two calls of HookLeString that brought nothing.
  static constexpr int kEmptyReadPauseMs = 10;

  explicit TZOViDeviceHook(TZOViDevice* owner) : TZOViDeviceClass(owner) {}

  std::string ClassName() const override { return "TZOViDeviceHook"; }
  void Conectar(const std::string& aPorta, int aTimeOutMilissegundos) override;
  void Desconectar(bool ignorarErros = true) override;
  void EnviaString(const std::string& aString) override;
  // Calls HookLeString until the count is met or, without a count, until a first piece
  // comes; a terminator is recognised at the end of a piece. Bounded by the time-out.
  std::string LeString(int aTimeOutMilissegundos, int numBytes, const std::string& terminador) override;

  TZOViDeviceHookAtivar HookAtivar;
  TZOViDeviceHookDesativar HookDesativar;
  TZOViDeviceHookEnviaString HookEnviaString;
  TZOViDeviceHookLeString HookLeString;
};

}  // namespace devices
