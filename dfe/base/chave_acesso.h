#pragma once
// The 44-digit access key of an NF-e, its random numeric code and its printed grouping.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "util/datetime.h"

namespace dfe {

// The parts of an access key, named so that no two callers can swap them.
struct DadosChaveAcesso {
  int cUF = 0;
  util::DateTime dEmi;       // written as YYMM
  std::string_view CNPJCPF;  // its digits, left-padded with zeros to 14
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  int tpEmis = 0;
  // 0 or -1: a random code is drawn; below -1: zeros (a document read back with code 0).
  int cNF = 0;
  // -1: the code has 8 digits; otherwise this digit and a 7-digit code.
  int digitoExtra = -1;
};

// State (2), YYMM (4), CNPJ/CPF (14), model (2), series (3), number (9), emission type (1),
// numeric code (8, or extra digit + 7) and the modulo-11 check digit. A number wider than
// its field keeps its first digits; a negative one is written as zeros.
std::string MontarChaveAcesso(const DadosChaveAcesso& dados);

// True for the codes nobody may use as a numeric code of `digitos` digits (2 to 9): 0, one
// digit repeated, and the windows of the repeating sequence 1234567890 (for 8 digits:
// 12345678 ... 90123456, 01234567). A negative code or one wider than `digitos` is not
// trivial: it is no code of that length at all.
bool CodigoNumericoTrivial(long long codigo, int digitos);

// A random code of `digitos` digits (2 to 9) that is not `nNF`, not 0, not one digit
// repeated and not a window of 1234567890; drawn from a cryptographic generator.
int GerarCodigoNumericoAleatorio(int nNF, int digitos);

// The digits of the text in groups of four separated by one blank.
std::string AgruparChaveAcesso(std::string_view chave);

// A uniform draw from 0 to `limite` - 1. Tests install their own; an empty function
// restores the cryptographic generator.
using SorteioNumerico = std::function<std::uint64_t(std::uint64_t limite)>;
void DefinirSorteioNumerico(SorteioNumerico sorteio);

}  // namespace dfe
