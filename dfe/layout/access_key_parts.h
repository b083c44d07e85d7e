#pragma once
// The parts and the check digit of the 44-digit access key. Each function answers with a
// value (0, "" or false for a key too short or holding no number there), never raises.
// The "key's digits" are the text with every character other than 0 to 9 removed.
#include <string>
#include <string_view>

namespace pcn {

// True when the key's digits number exactly 43; Digito gets the modulo-11 check digit of
// the first 43 (weights 2 to 9 from the right; a remainder of 0 or 1 gives 0), also when
// there are more digits.
bool CalcularDigitoChave(int& Digito, std::string_view Chave);
// 44 digits, the right check digit, a valid cUF, a valid AAMM and a valid CPF or CNPJ.
bool ChaveAcessoValida(std::string_view Chave);
// Four digits whose last two form a month from 1 to 12.
bool AnoMesValido(std::string_view AAMM);

// Characters 21-22 of the text itself.
std::string ModeloDaChave(std::string_view Chave);
int CodigoUFDaChave(std::string_view Chave);
// Digits 23-25 (23-31 for model 59).
long long SerieDaChave(std::string_view Chave);
// Digit 35; 0 for model 59.
int TipoEmissaoDaChave(std::string_view Chave);
// Digits 36-43 (37-43 for model 66, 38-43 for model 59).
int CodigoNumericoDaChave(std::string_view Chave);
int DigitoDaChave(std::string_view Chave);
// The issuer's CNPJ (14 characters) or CPF (11 characters) written in the key.
std::string CNPJCPFDaChave(std::string_view Chave);

// False when cNF equals nNF or one of the 20 trivial codes of that length (Digitos 7 or 8).
bool CodigoNumericoPermitido(int cNF, int nNF, int Digitos);

}  // namespace pcn
