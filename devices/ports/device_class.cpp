/*
 * Holds what the ports share. Byte calls and the purge go through the virtual EnviaString and
 * LeString, so a port that overrides those two gets EnviaByte, LeByte and Limpar from here.
 * Conectar stores the port string that Porta returns later, while logging and the send settings
 * come from the owner.
 */
#include "devices/ports/device_class.h"

#include <algorithm>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "util/wait.h"

namespace devices {

TZOViDeviceClass::TZOViDeviceClass(TZOViDevice* owner) : owner_(owner) {
  if (!owner_) throw DeviceError("Dono de TZOViDeviceClass deve ser TZOViDevice");
}

void TZOViDeviceClass::Conectar(const std::string& aPorta, int aTimeOutMilissegundos) {
  GravaLog("   " + ClassName() + ".Conectar(" + aPorta + ", " + std::to_string(aTimeOutMilissegundos) + ")");
  porta_ = aPorta;
}

void TZOViDeviceClass::Desconectar(bool) { GravaLog("   " + ClassName() + ".Desconectar"); }

void TZOViDeviceClass::EnviaByte(std::uint8_t aByte) { EnviaString(std::string(1, static_cast<char>(aByte))); }

std::uint8_t TZOViDeviceClass::LeByte(int aTimeOutMilissegundos) {
  const std::string read = LeString(aTimeOutMilissegundos, 1, "");
  // No data and a received zero byte both give 0, so a caller cannot tell them apart here.
  return read.empty() ? 0 : static_cast<std::uint8_t>(read[0]);
}

void TZOViDeviceClass::Limpar() {
  const util::wait::Deadline deadline{util::wait::Millis(kPurgeLimitMs)};
  std::size_t discarded = 0;
  // Both limits are tested before a read, so the last piece may carry the total past the cap. The
  // null port reads nothing and leaves on the first pass.
  while (discarded < kPurgeCap && !deadline.Expired()) {
    const std::string read = LeString(100, 0, "");
    if (read.empty()) break;
    discarded += read.size();
  }
}

void TZOViDeviceClass::GravaLog(std::string_view aString, bool traduz) { owner_->GravaLog(aString, traduz); }

void TZOViDeviceClass::EnviarEmPartes(std::string_view data, const std::function<void(std::string_view)>& send) {
  const int count = Owner().SendBytesCount();
  const int interval = Owner().SendBytesInterval();
  // The step is at least 1, even for empty data. With a count of 4, ten bytes go as 4, 4 and 2;
  // with 0 they go as one piece of 10.
  const std::size_t chunk = count > 0 ? static_cast<std::size_t>(count) : std::max<std::size_t>(data.size(), 1);
  for (std::size_t position = 0; position < data.size(); position += chunk) {
    const std::string_view piece = data.substr(position, chunk);
    GravaLog("  BytesToSend:" + std::to_string(piece.size()));
    send(piece);
    if (interval > 0) {
      GravaLog("  Sleep(" + std::to_string(interval) + ")");
      util::wait::Sleep(util::wait::Millis(interval));
    }
  }
}

}  // namespace devices
