/*
 * Checks the offset setting, the offset chosen in each mode, the validation of offset texts and
 * the conversion of clock times between offsets. The fixture resets the process-wide setting
 * around each test and pins the machine to +05:30, so a result taken from the machine stands out
 * from one taken from a state or a stored text. Tests that need another machine offset pin a
 * further zone for their scope, and those that depend on the date of "now" fix the clock too.
 */
#include "dfe/layout/time_zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dfe/layout/pcn_error.h"
#include "testsupport/pinned_time_zone.h"

namespace pcn {
namespace {

using util::DateTime;
using enum TTimeZoneModoDeteccao;

// Every test starts from the default process-wide setting, with the machine on Kolkata's
// offset, which no Brazilian rule gives.
class TimeZone : public ::testing::Test {
 protected:
  void SetUp() override { ConfiguracaoFusoHorario().Assign(TTimeZoneConf()); }
  void TearDown() override {
    // The setting and the clock are shared by the whole process, so what a test changed is undone
    // here before the next one runs.
    ConfiguracaoFusoHorario().Assign(TTimeZoneConf());
    util::SetClock(nullptr);
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the zone holds for the
  // whole test.
  testsupport::PinnedTimeZone zona_{"Asia/Kolkata"};
};

TEST_F(TimeZone, MachineOffsetFollowsTheProcessZone) {
  EXPECT_EQ(FusoHorarioSistema(), "+05:30");
  {
    testsupport::PinnedTimeZone saoPaulo("America/Sao_Paulo");
    EXPECT_EQ(FusoHorarioSistema(), "-03:00");
  }
  {
    testsupport::PinnedTimeZone utc("UTC");
    EXPECT_EQ(FusoHorarioSistema(), "+00:00");
  }
  // The offset follows the date of the clock as well as the zone: New York is at -04:00 in July,
  // in daylight-saving time, and at -05:00 in January.
  testsupport::PinnedTimeZone novaYork("America/New_York");
  util::SetClock(std::make_shared<util::FixedClock>(DateTime::Encode(2024, 7, 1, 12)));
  EXPECT_EQ(FusoHorarioSistema(), "-04:00");
  util::SetClock(std::make_shared<util::FixedClock>(DateTime::Encode(2024, 1, 15, 12)));
  EXPECT_EQ(FusoHorarioSistema(), "-05:00");
}

// Neither the state nor the date counts in this mode: on 2017-12-01 the state mode would give
// "-02:00" for SP and "-05:00" for AC, but both results here are the machine's.
TEST_F(TimeZone, SystemModeGivesTheMachineOffsetForAnyStateAndDate) {
  EXPECT_EQ(ConfiguracaoFusoHorario().ModoDeteccao(), tzSistema);
  EXPECT_EQ(ObterFusoHorario("SP", DateTime::Encode(2017, 12, 1)), "+05:30");
  testsupport::PinnedTimeZone saoPaulo("America/Sao_Paulo");
  EXPECT_EQ(ObterFusoHorario("AC", DateTime::Encode(2017, 12, 1)), "-03:00");
}

// The SP rows probe both ends of a season to the second. It begins at midnight of 2017-10-15, with
// 23:59:59 the day before still at -03:00, and midnight of 2019-02-17 still belongs to it, while
// one second later does not.
TEST_F(TimeZone, StateModeUsesTheStateZoneAndTheSeason) {
  ConfiguracaoFusoHorario().SetModoDeteccao(tzPCN);
  // BA, AM, RR and AC keep their offset in December, without a season, while MT moves from -04:00
  // to -03:00. "90", "91" and the empty text act as DF. "XX" and the lower-case "sp" match no
  // state and get -03:00 even in summer.
  struct Caso {
    const char* uf;
    DateTime quando;
    const char* fuso;
  } casos[] = {
      {"SP", DateTime::Encode(2018, 12, 1, 12), "-02:00"},
      {"SP", DateTime::Encode(2019, 2, 17), "-02:00"},
      {"SP", DateTime::Encode(2019, 2, 17, 0, 0, 1), "-03:00"},
      {"SP", DateTime::Encode(2019, 12, 1), "-03:00"},
      {"SP", DateTime::Encode(2017, 10, 14, 23, 59, 59), "-03:00"},
      {"SP", DateTime::Encode(2017, 10, 15), "-02:00"},
      {"BA", DateTime::Encode(2017, 10, 15), "-03:00"},
      {"BA", DateTime::Encode(2017, 10, 14), "-03:00"},
      {"MT", DateTime::Encode(2017, 12, 1), "-03:00"},
      {"MT", DateTime::Encode(2017, 9, 1), "-04:00"},
      {"AM", DateTime::Encode(2017, 12, 1), "-04:00"},
      {"RR", DateTime::Encode(2017, 12, 1), "-04:00"},
      {"AC", DateTime::Encode(2017, 12, 1), "-05:00"},
      {"AC", DateTime::Encode(2024, 6, 1), "-05:00"},
      {"DF", DateTime::Encode(2017, 12, 1), "-02:00"},
      {"91", DateTime::Encode(2017, 12, 1), "-02:00"},
      {"90", DateTime::Encode(2017, 12, 1), "-02:00"},
      {"", DateTime::Encode(2017, 12, 1), "-02:00"},
      {"", DateTime::Encode(2017, 9, 1), "-03:00"},
      {"XX", DateTime::Encode(2017, 12, 1), "-03:00"},
      {"sp", DateTime::Encode(2017, 12, 1), "-03:00"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(ObterFusoHorario(caso.uf, caso.quando), caso.fuso)
        << caso.uf << " " << caso.quando.Format("yyyy-mm-dd hh:nn:ss");
  }
}

TEST_F(TimeZone, ManualTextIsKeptOnlyInManualMode) {
  TTimeZoneConf conf;
  // The default mode is tzSistema, so the text is dropped; entering tzManual below therefore finds
  // it empty and takes the machine's +05:30.
  conf.SetTimeZoneStr("-03:00");
  EXPECT_EQ(conf.TimeZoneStr(), "");

  conf.SetModoDeteccao(tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "+05:30");
  conf.SetTimeZoneStr("-03:00");
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");
  conf.SetTimeZoneStr("   ");
  EXPECT_EQ(conf.TimeZoneStr(), "+05:30");

  // Leaving tzManual discards the text, so coming back asks the machine again.
  conf.SetModoDeteccao(tzPCN);
  EXPECT_EQ(conf.TimeZoneStr(), "");
  conf.SetModoDeteccao(tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "+05:30");
}

TEST_F(TimeZone, ManualModeGivesTheStoredText) {
  TTimeZoneConf& conf = ConfiguracaoFusoHorario();
  conf.SetModoDeteccao(tzManual);
  // "-04:00" is neither SP's offset on that date (-02:00) nor the machine's (+05:30), so the
  // result can come from the stored text alone.
  conf.SetTimeZoneStr("-04:00");
  EXPECT_EQ(ObterFusoHorario("SP", DateTime::Encode(2017, 12, 1)), "-04:00");
}

TEST_F(TimeZone, AnInvalidOffsetIsRefusedAndTheStoredTextStays) {
  // The checks run in the order length, sign, colon, hours, minutes, and the first that fails
  // gives the message. " -03:00" fails on length because it is not trimmed, and "+-3:00" fails on
  // hours because "-" is not a digit.
  struct Caso {
    const char* texto;
    const char* mensagem;
  } casos[] = {
      {"-03:0", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {" -03:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"-03.00", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-0a:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"+-3:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
      {"-03:-1", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
  };
  TTimeZoneConf conf;
  conf.SetModoDeteccao(tzManual);
  // A valid text is stored first so that each refusal can be seen to leave it in place.
  conf.SetTimeZoneStr("-02:00");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    try {
      conf.SetTimeZoneStr(caso.texto);
      ADD_FAILURE() << "accepted " << caso.texto;
    } catch (const Error& erro) {
      EXPECT_STREQ(erro.what(), caso.mensagem) << caso.texto;
    }
    EXPECT_EQ(conf.TimeZoneStr(), "-02:00");
  }
  // Both hour limits are included, and "-00:00" is kept with its sign instead of becoming
  // "+00:00".
  for (const char* valido : {"-11:00", "+14:00", "+05:45", "-00:00", "+00:59"}) {
    SCOPED_TRACE(valido);
    EXPECT_NO_THROW(conf.SetTimeZoneStr(valido)) << valido;
    EXPECT_EQ(conf.TimeZoneStr(), valido);
  }
}

TEST_F(TimeZone, AssignCopiesModeAndText) {
  TTimeZoneConf origem;
  origem.SetModoDeteccao(tzManual);
  origem.SetTimeZoneStr("+01:00");
  ConfiguracaoFusoHorario().Assign(origem);
  EXPECT_EQ(ConfiguracaoFusoHorario().ModoDeteccao(), tzManual);
  EXPECT_EQ(ConfiguracaoFusoHorario().TimeZoneStr(), "+01:00");
  EXPECT_EQ(ObterFusoHorario("SP", DateTime::Encode(2017, 12, 1)), "+01:00");

  // Assigning a default setting restores both fields, so no manual text survives in tzSistema.
  ConfiguracaoFusoHorario().Assign(TTimeZoneConf());
  EXPECT_EQ(ConfiguracaoFusoHorario().ModoDeteccao(), tzSistema);
  EXPECT_EQ(ConfiguracaoFusoHorario().TimeZoneStr(), "");
}

TEST_F(TimeZone, AGivenSettingIsUsedInsteadOfTheProcessWideOne) {
  TTimeZoneConf estado;
  estado.SetModoDeteccao(tzPCN);
  EXPECT_EQ(ObterFusoHorario(estado, "AM", DateTime::Encode(2024, 6, 1)), "-04:00");
  // A default setting is in tzSistema, so the state is ignored and the machine's offset is
  // returned.
  EXPECT_EQ(ObterFusoHorario(TTimeZoneConf(), "AM", DateTime::Encode(2024, 6, 1)), "+05:30");
  EXPECT_EQ(ConfiguracaoFusoHorario().ModoDeteccao(), tzSistema);
}

// A date alone must not pass for an offset: the last six characters of "2026-03-10" are "-03-10",
// which have a sign and two digits but no colon in fourth place.
TEST_F(TimeZone, OffsetAtTheEndOfADateTimeText) {
  const std::pair<const char*, const char*> casos[] = {
      {"2026-03-10T14:30:20-03:00", "-03:00"},
      {"2026-03-10T14:30:20+05:30", "+05:30"},
      {"2026-03-10T14:30:20Z", "+00:00"},
      {"2026-03-10T14:30:20", ""},
      {" 2026-03-10T14:30:20-04:00 ", "-04:00"},
      {"2026-03-10", ""},
      {"", ""},
  };
  for (const auto& [texto, fuso] : casos) EXPECT_EQ(FusoDoTexto(texto), fuso) << texto;
}

// One moment on the clocks of two offsets, and the machine's clock (Kolkata's, +05:30) on
// another offset's.
TEST_F(TimeZone, TheSameMomentOnTheClockOfAnotherOffset) {
  const auto texto = [](DateTime hora) { return hora.Format("dd/mm/yyyy hh:nn:ss"); };
  const DateTime recebido = DateTime::Encode(2026, 3, 10, 18, 16, 5);
  EXPECT_EQ(texto(MudarDeFuso(recebido, "-03:00", "+00:00")), "10/03/2026 21:16:05");
  EXPECT_EQ(texto(MudarDeFuso(recebido, "-03:00", "-04:00")), "10/03/2026 17:16:05");
  // From -180 to +330 minutes is 510 minutes forward, so 23:30 becomes 08:00 on the next day.
  EXPECT_EQ(texto(MudarDeFuso(DateTime::Encode(2026, 3, 10, 23, 30), "-03:00", "+05:30")), "11/03/2026 08:00:00");
  EXPECT_EQ(MudarDeFuso(recebido, "", "+00:00"), recebido);
  EXPECT_EQ(MudarDeFuso(recebido, "-03:00", ""), recebido);
  // "-03" has three characters instead of six, so it is refused, whereas an empty offset leaves
  // the time unchanged.
  EXPECT_THROW(MudarDeFuso(recebido, "-03", "+00:00"), Error);

  // The source offset is the machine's: from +330 to -180 minutes is 510 back, so 14:30 becomes
  // 06:00.
  EXPECT_EQ(texto(HoraNoFuso(DateTime::Encode(2026, 3, 10, 14, 30), "-03:00")), "10/03/2026 06:00:00");
  EXPECT_EQ(texto(HoraNoFuso(DateTime::Encode(2026, 3, 10, 14, 30), "+05:30")), "10/03/2026 14:30:00");
  testsupport::PinnedTimeZone utc("UTC");
  EXPECT_EQ(texto(HoraNoFuso(DateTime::Encode(2026, 3, 10, 21, 16), "-03:00")), "10/03/2026 18:16:00");
}

}  // namespace
}  // namespace pcn
