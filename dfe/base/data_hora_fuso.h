#pragma once
// The current date and time in the time zone a fiscal-document component is set to.
#include <string>

#include "util/datetime.h"

namespace dfe {

// What the zoned clock needs of a fiscal-document component. The component answers from
// its TimeZoneConf and state; this library cannot see the component itself.
class IFusoHorarioComponente {
 public:
  virtual ~IFusoHorarioComponente() = default;
  // True when the component's TimeZoneConf detects the zone by the system.
  virtual bool FusoPeloSistema() const = 0;
  // The UTC offset of the component's state at `momento`, such as "-03:00", after the
  // process-wide time-zone setting has taken the component's TimeZoneConf.
  virtual std::string FusoDaUF(util::DateTime momento) const = 0;
};

// The machine's local time when the zone is the system's; otherwise the current moment
// moved from the machine's UTC offset to the state's. Raises EZOViDFeException when the
// state's offset is not "+hh:mm" or "-hh:mm".
util::DateTime DataHoraAtualDoFuso(const IFusoHorarioComponente& componente);

}  // namespace dfe
