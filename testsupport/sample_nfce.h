#pragma once
// A layout 4.00 NFC-e (model 65) document, unsigned, valid against nfe_v4.00.xsd once
// signed: issuer CNPJ 11222333000181 (state 35), simple-national taxation, cash payment.

#include <string>

namespace testsupport {

inline constexpr const char* kChaveAmostraNFCe = "35240511222333000181650010000001231123456780";

// `itens` product lines of 1 unit at 10.00 each.
std::string AmostraNFCe(int itens = 1);

}  // namespace testsupport
