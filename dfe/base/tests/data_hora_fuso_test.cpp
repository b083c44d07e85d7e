/*
 * Checks the conversion of the current time from the machine's offset to the one a component
 * reports. The fixture fixes the two inputs that would otherwise vary, the clock and the TZ
 * variable, and undoes both afterwards. Each test calls Fixar before converting; the stub
 * component supplies the offset and records the moment it was asked about.
 */
#include "dfe/base/data_hora_fuso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "dfe/base/dfe_exception.h"

namespace dfe {
namespace {

class Componente : public IFusoHorarioComponente {
 public:
  Componente(bool sistema, std::string fuso) : sistema_(sistema), fuso_(std::move(fuso)) {}
  bool FusoPeloSistema() const override { return sistema_; }
  std::string FusoDaUF(util::DateTime momento) const override {
    perguntado = momento;
    return fuso_;
  }
  mutable util::DateTime perguntado;

 private:
  bool sistema_;
  std::string fuso_;
};

// Pins the process time zone so that the machine's own offset is known.
class DataHoraAtualDoFusoTest : public ::testing::Test {
 protected:
  void Fixar(const char* tz) {
    setenv("TZ", tz, 1);
    // The C library may keep using the old zone until tzset rereads TZ.
    tzset();
  }
  void SetUp() override {
    const char* atual = std::getenv("TZ");
    // Copied, because a later setenv may invalidate the pointer from getenv.
    if (atual) antigo_ = atual;
    // An unset TZ is not the same as an empty one, so TearDown needs this flag to restore it.
    tinha_ = atual != nullptr;
    util::SetClock(std::make_shared<util::FixedClock>(agora));
  }
  void TearDown() override {
    if (tinha_)
      setenv("TZ", antigo_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    util::SetClock(nullptr);
  }
  const util::DateTime agora = util::DateTime::Encode(2026, 3, 10, 12, 0, 0);

 private:
  std::string antigo_;
  bool tinha_ = false;
};

TEST_F(DataHoraAtualDoFusoTest, PeloSistemaDevolveAHoraLocal) {
  Fixar("UTC");
  EXPECT_EQ(DataHoraAtualDoFuso(Componente(true, "-05:00")), agora);
}

TEST_F(DataHoraAtualDoFusoTest, MoveDoFusoDaMaquinaParaODoEstado) {
  // For the Kolkata row, noon at +05:30 is 06:30 UTC, which is 03:30 at -03:00.
  const std::tuple<const char*, const char*, int, int> casos[] = {
      {"UTC", "-03:00", 9, 0},
      {"America/Sao_Paulo", "-04:00", 11, 0},  // Manaus seen from a machine in Brasília time
      {"America/Sao_Paulo", "-03:00", 12, 0},
      {"America/Noronha", "-03:00", 11, 0},
      {"Asia/Kolkata", "-03:00", 3, 30},
      {"UTC", "+01:30", 13, 30},
  };
  for (const auto& [tz, fuso, hora, minuto] : casos) {
    SCOPED_TRACE(std::string(tz) + " " + fuso);
    Fixar(tz);
    const Componente c(false, fuso);
    const util::DateParts p = DataHoraAtualDoFuso(c).Decode();
    EXPECT_EQ(p.hour, hora);
    EXPECT_EQ(p.minute, minuto);
    // The state is asked about the machine's local time, before any shift.
    EXPECT_EQ(c.perguntado, agora);
  }
}

TEST_F(DataHoraAtualDoFusoTest, FusoMalFormado) {
  Fixar("UTC");
  // Refused in turn: empty, no sign, one hour digit, no colon, a letter in the hours.
  for (const char* fuso : {"", "03:00", "-3:00", "-03h00", "-0a:00"})
    EXPECT_THROW(DataHoraAtualDoFuso(Componente(false, fuso)), EZOViDFeException) << fuso;
}

}  // namespace
}  // namespace dfe
