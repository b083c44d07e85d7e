/*
 * Translates between state codes and abbreviations by scanning one constant table in either
 * direction. The comparison is exact, so "sp" finds nothing and gives 0, which is no state's code.
 */
#include "standins/sefaz/state_codes.h"

namespace sefaz_standin {
namespace {

struct State {
  int code;
  std::string_view abbreviation;
};

// Each code and each abbreviation occurs once, so both directions are unambiguous.
constexpr State kStates[] = {
    {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"}, {22, "PI"},
    {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"},
    {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"},
};

}  // namespace

int StateCode(std::string_view abbreviation) {
  for (const State& state : kStates)
    if (state.abbreviation == abbreviation) return state.code;
  return 0;
}

std::string StateAbbreviation(int code) {
  for (const State& state : kStates)
    if (state.code == code) return std::string(state.abbreviation);
  return {};
}

}  // namespace sefaz_standin
