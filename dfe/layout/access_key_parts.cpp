/*
 * Reads the fields of an access key by fixed 1-based positions and validates the key as a whole.
 * Most readers first reduce the text to its digits, then cut a slice and turn it into a number
 * through NumeroOuZero. The model at positions 21-22 steers the rest, because it moves or resizes
 * the series, the emission type and the numeric code. ChaveAcessoValida ties the parts together.
 */
#include "dfe/layout/access_key_parts.h"

#include "dfe/base/calc_digito.h"
#include "dfe/base/chave_acesso.h"
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

// The text as a whole number when it is made of digits only (at most 18), else 0.
long long NumeroOuZero(std::string_view texto) {
  // 18 digits are sure to fit a long long, while 19 could overflow it. The 0 given here can't be
  // told apart from a real zero.
  if (!TextoNumerico(texto) || texto.size() > 18) return 0;
  long long valor = 0;
  for (char c : texto) valor = valor * 10 + (c - '0');
  return valor;
}

}  // namespace

bool CalcularDigitoChave(int& Digito, std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  Digito = 0;
  // Digito is already 0 here, so a short key leaves a defined value.
  if (digitos.size() < 43) return false;
  Digito = dfe::CalcularDigito(std::string_view(digitos).substr(0, 43), 2, 9, dfe::TZOViCalcDigFormula::frModulo11)
               .DigitoFinal;
  return digitos.size() == 43;
}

bool AnoMesValido(std::string_view AAMM) {
  if (AAMM.size() != 4 || !TextoNumerico(AAMM)) return false;
  const long long mes = NumeroOuZero(AAMM.substr(2, 2));
  return mes >= 1 && mes <= 12;
}

bool ChaveAcessoValida(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  if (digitos.size() != 44) return false;
  int digito = 0;
  // Passes only the first 43 digits, because CalcularDigitoChave returns false for all 44 even
  // though it computes the digit.
  if (!CalcularDigitoChave(digito, digitos.substr(0, 43)) || digito != digitos[43] - '0') return false;
  if (!CodigoUFValido(static_cast<int>(NumeroOuZero(digitos.substr(0, 2))))) return false;
  if (!AnoMesValido(digitos.substr(2, 4))) return false;
  const std::string documento = CNPJCPFDaChave(digitos);
  // The length tells the document type: CNPJCPFDaChave cuts 11 characters for a CPF and 14 for a
  // CNPJ.
  return documento.size() == 11 ? CPFValido(documento) : CNPJValido(documento);
}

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
  // In model 59 the series runs to position 31, so position 35 holds no emission type.
  if (ModeloDaChave(digitos) == "59") return 0;
  return static_cast<int>(NumeroOuZero(util::Copy(digitos, 35, 1)));
}

int CodigoNumericoDaChave(std::string_view Chave) {
  const std::string digitos = util::SomenteDigitos(Chave);
  const std::string modelo = ModeloDaChave(digitos);
  // Each variant ends at position 43, just before the check digit; only the start moves.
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
    // A CPF is recognised by series 910-969, or under emission type 3 by a 2 at position 30.
    // Series 920 with type 1 gives a CPF; with type 3 the series is ignored.
    case 65: cpf = (tpEmis == 3 && d30 == 2) || (tpEmis != 3 && serie >= 910 && serie <= 969); break;
    case 57: cpf = tpEmis == 3; break;
    case 58: cpf = serie >= 920 && serie <= 969; break;
    default: return util::Copy(util::SomenteDigitos(Chave), 7, 14);
  }
  // The CPF fills the last 11 of the 14 positions 7-20, hence the start at 10.
  return cpf ? util::Copy(Chave, 10, 11) : util::Copy(Chave, 7, 14);
}

bool CodigoNumericoPermitido(int cNF, int nNF, int Digitos) {
  // Equality is refused for any length; the trivial codes are checked only for 7 or 8 digits.
  if (cNF == nNF) return false;
  return (Digitos != 7 && Digitos != 8) || !dfe::CodigoNumericoTrivial(cNF, Digitos);
}

}  // namespace pcn
