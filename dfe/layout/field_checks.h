#pragma once
// Validity checks of layout fields that the writers turn into alerts. Each answers with a
// value, never raises. The document-number checks ask the document validator.
#include <string_view>

namespace pcn {

bool CNPJValido(std::string_view Texto);
bool CPFValido(std::string_view Texto);
// More than 11 digits: CNPJ rules, otherwise CPF rules.
bool CNPJouCPFValido(std::string_view Texto);
// The state registration IE under the rules of the state UF.
bool IEValida(std::string_view IE, std::string_view UF);
// SUFRAMA registration: the ninth digit is the modulo-11 digit (weights 9..2) of the first eight.
bool ISUFValida(std::string_view Texto);
// 9999999 (abroad), the nine listed exceptions, or seven digits of a valid state prefix, not
// "0000" after it, and a right modulo-10 check digit (weights 1212120).
bool CodigoMunicipioValido(int Codigo);
// 1 when the code is in the layout's country table; otherwise 0 when its fourth digit is
// the modulo-11 digit of the first three, -1 when not. Only 1 means valid.
int CodigoPaisValido(int Codigo);
bool ItemListaServicoValido(int Codigo);
// From layout version 4.00 models 1 and 2, before it only model 1.
bool ModeloNFReferenciadaValido(int Modelo, double Versao);

}  // namespace pcn
