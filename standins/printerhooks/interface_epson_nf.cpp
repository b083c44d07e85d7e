// The stand-in of Epson's printer library (libInterfaceEpsonNF.so): a port that takes the
// bytes written and status calls that answer what the scenario gives.
//
//   [InterfaceEpsonNF]
//   IniciaPorta=1             the result of each call (1 = success)
//   FechaPorta=1
//   ComandoTX=1
//   Le_Status=1               the status codes answered
//   Le_Status_Gaveta=2        (2: drawer closed)
//   Le_Status_Slip=111        the slip station's situation, four characters at most
//   LeModelo=TM-T20           the model name; without it LeModelo fails
//   LeNumeroSerie=X5QF0123    the serial number; without it LeNumeroSerie fails
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "devices/printer/printer_hook_epson_api.h"
#include "standins/printerhooks/standin_scenario.h"

namespace {

printerhooks::Scenario Cenario();

// Copies `texto`, cut to `tamanho` characters, into the caller's buffer; 1, or 0 when the
// scenario has no text.
int Preencher(const std::string& key, char* buffer, int tamanho) {
  const printerhooks::Scenario cenario = Cenario();
  cenario.Journal(key);
  const std::string texto = cenario.Text(key, "");
  if (texto.empty()) return 0;
  const std::size_t copiados = std::min(texto.size(), static_cast<std::size_t>(tamanho));
  std::memcpy(buffer, texto.data(), copiados);
  buffer[copiados] = '\0';
  return 1;
}

int Resultado(const std::string& key, int def) {
  const printerhooks::Scenario cenario = Cenario();
  cenario.Journal(key);
  return cenario.Integer(key, def);
}

}  // namespace

extern "C" {

int IniciaPorta(const char* porta) {
  Cenario().Journal(std::string("IniciaPorta ") + porta);
  return Cenario().Integer("IniciaPorta", 1);
}

int FechaPorta() { return Resultado("FechaPorta", 1); }

int ComandoTX(const char* comando, int tamanho) {
  Cenario().Journal("ComandoTX " + printerhooks::DecimalBytes(std::string(comando, static_cast<std::size_t>(tamanho))));
  return Cenario().Integer("ComandoTX", 1);
}

int Le_Status() { return Resultado("Le_Status", 1); }

int Le_Status_Gaveta() { return Resultado("Le_Status_Gaveta", 2); }

int Le_Status_Slip(char* situacao) {
  return Preencher("Le_Status_Slip", situacao, devices::epsonnf::kTamanhoSituacaoSlip);
}

int LeModelo(char* modelo) { return Preencher("LeModelo", modelo, devices::epsonnf::kTamanhoTexto); }

int LeNumeroSerie(char* numeroSerie) {
  return Preencher("LeNumeroSerie", numeroSerie, devices::epsonnf::kTamanhoTexto);
}

int LeMICR(char* micr) { return Preencher("LeMICR", micr, devices::epsonnf::kTamanhoTexto); }

}  // extern "C"

static_assert(std::is_same_v<decltype(IniciaPorta), devices::epsonnf::IniciaPorta>);
static_assert(std::is_same_v<decltype(FechaPorta), devices::epsonnf::FechaPorta>);
static_assert(std::is_same_v<decltype(ComandoTX), devices::epsonnf::ComandoTX>);
static_assert(std::is_same_v<decltype(Le_Status), devices::epsonnf::Le_Status>);
static_assert(std::is_same_v<decltype(Le_Status_Gaveta), devices::epsonnf::Le_Status_Gaveta>);
static_assert(std::is_same_v<decltype(Le_Status_Slip), devices::epsonnf::Le_Status_Slip>);
static_assert(std::is_same_v<decltype(LeModelo), devices::epsonnf::LeModelo>);
static_assert(std::is_same_v<decltype(LeNumeroSerie), devices::epsonnf::LeNumeroSerie>);
static_assert(std::is_same_v<decltype(LeMICR), devices::epsonnf::LeMICR>);

namespace {

printerhooks::Scenario Cenario() {
  return printerhooks::Scenario("InterfaceEpsonNF", reinterpret_cast<const void*>(&IniciaPorta));
}

}  // namespace
