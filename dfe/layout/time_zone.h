#pragma once
// The UTC offset ("-03:00") written after the date-times of the NF-e layout. Three modes:
// the machine's offset, the offset of the issuer's state on the date (Brazil's zones with
// the former daylight-saving season), or a fixed text from the settings. The process-wide
// setting is ConfiguracaoFusoHorario(); the SEFAZ services copy theirs into it before
// preparing a message.
#include <cstdint>
#include <string>
#include <string_view>

#include "util/datetime.h"

namespace pcn {

enum class TTimeZoneModoDeteccao : std::uint8_t { tzSistema, tzPCN, tzManual };

// Mode and fixed text of the offsets. TimeZoneStr is empty unless the mode is tzManual, and
// in tzManual it is a valid offset: a sign, two digits of hours, ":", two digits of minutes.
class TTimeZoneConf {
 public:
  TTimeZoneModoDeteccao ModoDeteccao() const { return modo_; }
  // Leaving tzManual empties the text; entering it with an empty text takes the machine's
  // offset.
  void SetModoDeteccao(TTimeZoneModoDeteccao modo);

  const std::string& TimeZoneStr() const { return timeZoneStr_; }
  // Outside tzManual the text stays empty and `texto` is dropped, so the mode is set first.
  // A blank text takes the machine's offset; any other is checked and stored untrimmed.
  // Throws pcn::Error with the reason, keeping the stored text, when it is not a
  // valid offset.
  void SetTimeZoneStr(std::string_view texto);

  // Copies both fields as they are.
  void Assign(const TTimeZoneConf& origem);

 private:
  TTimeZoneModoDeteccao modo_ = TTimeZoneModoDeteccao::tzSistema;
  std::string timeZoneStr_;
};

// The process-wide setting, created with the defaults on first use.
TTimeZoneConf& ConfiguracaoFusoHorario();

// The offset for a document of state `uf` at `dataHora` under the process-wide setting:
// tzSistema the machine's offset now; tzManual the stored text; tzPCN the state's zone on
// that date ("90", "91" and the empty text stand for DF; an unknown state gives "-03:00").
std::string ObterFusoHorario(std::string_view uf, util::DateTime dataHora);

// ObterFusoHorario under `configuracao` instead of the process-wide setting.
std::string ObterFusoHorario(const TTimeZoneConf& configuracao, std::string_view uf, util::DateTime dataHora);

// The machine's current offset, "+00:00" on a machine at UTC.
std::string FusoHorarioSistema();

// The offset at the end of a date-time text of the layout: "-03:00" of
// "2026-03-10T14:30:20-03:00", "+00:00" of a final "Z"; empty when it ends without one.
std::string FusoDoTexto(std::string_view dataHora);

// The clock time `hora` of offset `de` as the clock of offset `para` shows the same moment:
// 18:16 at "-03:00" is 21:16 at "+00:00". Unchanged when either offset is empty; throws
// pcn::Error when one is not a valid offset.
util::DateTime MudarDeFuso(util::DateTime hora, std::string_view de, std::string_view para);

// The machine's local date-time `horaLocal` as the clock of offset `fuso` shows it.
util::DateTime HoraNoFuso(util::DateTime horaLocal, std::string_view fuso);

// The machine's local date-time `horaLocal` on the clock of the offset `configuracao` gives
// state `uf` (ObterFusoHorario): a date-time a request writes followed by that offset then
// names the moment it was made, whatever the machine's zone.
util::DateTime HoraDoEstado(const TTimeZoneConf& configuracao, std::string_view uf, util::DateTime horaLocal);

}  // namespace pcn
