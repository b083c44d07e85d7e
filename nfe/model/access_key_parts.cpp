/*
 * Takes an access key apart by fixed positions and checks it as a whole. Most readers first reduce
 * the key to its digits, then cut a field with util::Copy, which counts from 1, while substr
 * counts from 0. The model at positions 21 and 22 decides how the later fields are laid out, so
 * those readers ask for it first.
 */
#include "nfe/model/access_key_parts.h"

#include <array>

#include "dfe/base/calc_digito.h"
#include "nfe/model/field_checks.h"
#include "nfe/model/layout_state_codes.h"
#include "nfe/model/layout_text.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

// The text as a whole number when it is made of digits only (at most 18), else 0.
long long NumeroOuZero(std::string_view texto) {
  // Eighteen digits stay below the limit of a 64-bit long long, so the loop cannot overflow. A
  // result of 0 can mean either a real zero or a refused text.
  if (!TextoNumerico(texto) || texto.size() > 18) return 0;
  long long valor = 0;
  for (char c : texto) valor = valor * 10 + (c - '0');
  return valor;
}

// Codes of one repeated digit, then runs of consecutive digits that wrap from 9 to 0. Being
// integers they lose leading zeros: 123456 stands for 0123456 here, and 1234567 for 01234567 in
// the list of eight.
constexpr std::array<int, 20> kTriviais7 = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                                            7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                                            5678901, 6789012, 7890123, 8901234, 9012345, 123456};
constexpr std::array<int, 20> kTriviais8 = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                            77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                            56789012, 67890123, 78901234, 89012345, 90123456, 1234567};

}  // namespace

bool CalcularDigitoChave(int& Digito, std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  Digito = 0;
  if (digitos.size() < 43) return false;
  // A longer key still gets the digit of its first 43 positions, though the result is false: a
  // full key of 44 digits leaves Digito filled in and returns false.
  Digito = dfe::CalcularDigito(std::string_view(digitos).substr(0, 43), 2, 9, dfe::TZOViCalcDigFormula::frModulo11)
               .DigitoFinal;
  return digitos.size() == 43;
}

bool AnoMesValido(std::string_view AAMM) {
  if (AAMM.size() != 4 || !TextoNumerico(AAMM)) return false;
  // Only the month is ranged, so 2412 passes and 2413 does not, whatever the year.
  const long long mes = NumeroOuZero(AAMM.substr(2, 2));
  return mes >= 1 && mes <= 12;
}

bool ChaveAcessoValida(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  if (digitos.size() != 44) return false;
  int digito = 0;
  if (!CalcularDigitoChave(digito, digitos.substr(0, 43)) || digito != digitos[43] - '0') return false;
  if (!CodigoUFValido(static_cast<int>(NumeroOuZero(digitos.substr(0, 2))))) return false;
  if (!AnoMesValido(digitos.substr(2, 4))) return false;
  // The digits are passed, not Chave, because CNPJCPFDaChave cuts at positions of the text it is
  // given. The length of its result, 11 or 14, picks the check.
  const std::string documento = CNPJCPFDaChave(digitos);
  return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
}

// Counts positions in the text as it stands, so the other readers hand it the digits alone.
std::string ModeloDaChave(std::string_view Chave) { return util::Copy(Chave, 21, 2); }

int CodigoUFDaChave(std::string_view Chave) {
  return static_cast<int>(NumeroOuZero(util::Copy(util::SomenteDigitos(Chave), 1, 2)));
}

long long SerieDaChave(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  return NumeroOuZero(util::Copy(digitos, 23, ModeloDaChave(digitos) == "59" ? 9 : 3));
}

int TipoEmissaoDaChave(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  if (ModeloDaChave(digitos) == "59") return 0;
  return static_cast<int>(NumeroOuZero(util::Copy(digitos, 35, 1)));
}

int CodigoNumericoDaChave(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  const std::string modelo = ModeloDaChave(digitos);
  // The three layouts start at different positions but end alike at 43, just before the check
  // digit: 37 + 7 - 1, 38 + 6 - 1 and 36 + 8 - 1.
  if (modelo == "66") return static_cast<int>(NumeroOuZero(util::Copy(digitos, 37, 7)));
  if (modelo == "59") return static_cast<int>(NumeroOuZero(util::Copy(digitos, 38, 6)));
  return static_cast<int>(NumeroOuZero(util::Copy(digitos, 36, 8)));
}

int DigitoDaChave(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  return digitos.empty() ? 0 : digitos.back() - '0';
}

std::string CNPJCPFDaChave(std::string_view Chave) {
  const long long modelo = NumeroOuZero(ModeloDaChave(Chave));
  const long long serie = SerieDaChave(Chave);
  const int tpEmis = TipoEmissaoDaChave(Chave);
  const long long d30 = NumeroOuZero(util::Copy(Chave, 30, 1));
  bool cpf = false;
  switch (modelo) {
    case 55:
    case 65:
      // With model 55, series 920 and emission type 1, the key carries a CPF; with emission type 3
      // the series no longer counts and position 30 decides.
      cpf = (tpEmis == 3 && d30 == 2) || (tpEmis != 3 && serie >= 910 && serie <= 969);
      break;
    case 57:
      cpf = tpEmis == 3;
      break;
    case 58:
      cpf = serie >= 920 && serie <= 969;
      break;
    default:
      return util::Copy(util::SomenteDigitos(Chave), 7, 14);
  }
  // A CPF fills the right end of the 14-position field: 7 to 20 for a CNPJ, 10 to 20 for a CPF.
  return cpf ? util::Copy(Chave, 10, 11) : util::Copy(Chave, 7, 14);
}

bool CodigoNumericoPermitido(int cNF, int nNF, int Digitos) {
  if (cNF == nNF) return false;
  // A width other than 7 or 8 has no list, so there only equality with nNF refuses a code.
  const std::array<int, 20>* triviais = Digitos == 7 ? &kTriviais7 : Digitos == 8 ? &kTriviais8 : nullptr;
  if (triviais == nullptr) return true;
  for (int codigo : *triviais)
    if (cNF == codigo) return false;
  return true;
}

}  // namespace pcn
