#pragma once
// The scenario a stand-in program is started with: a small text file, one setting or
// script per line, "#" starting a comment:
//   state 35                      the state it stands for (IBGE code or "SP")
//   environment 2                 1 production, 2 homologation
//   cancel-deadline 30            minutes within which a cancellation is on time
//   polls-while-processing 1      receipt queries answered 105 before the result
//   csc 11222333 1 CODE           a CSC of a CNPJ base: identifier and code
//   taxpayer SP CNPJ|CPF IE NAME  a record of the taxpayer register (NAME to the line's end)
//   deny 301 | out-of-service 108 | time-out 30000 | drop | fault | empty | malformed | by-receipt
//       each optionally followed by service=NAME key=KEY times=N
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standins/sefaz/scripts.h"
#include "standins/sefaz/sefaz.h"
#include "standins/sefaz/service_context.h"

namespace sefaz_standin {

struct Scenario {
  std::optional<int> cUF;
  std::optional<int> tpAmb;
  std::optional<std::chrono::minutes> cancelDeadline;
  std::optional<int> pollsWhileProcessing;
  std::vector<std::pair<std::string, Csc>> cscs;  // CNPJ base, code
  std::vector<Taxpayer> taxpayers;
  std::vector<Script> scripts;

  void ApplyTo(SefazOptions& options) const;  // the settings, before the Sefaz is made
  void ApplyTo(Sefaz& sefaz) const;           // the CSCs, register and scripts
};

// Throws std::runtime_error naming the line of the first mistake.
Scenario ReadScenario(std::string_view text);

}  // namespace sefaz_standin
