#pragma once
// Plain routines every form of the checkout shares: document check digits, the
// punctuation filter for document numbers, two-decimal rounding, the seven-character
// cut of numbers and the item total.
#include <string>
#include <string_view>

// Check digit of `digits` by the CNPJ rule: weights 2..9 from the right, back to 2
// after 9; r = sum mod 11; "0" when r < 2, else 11 - r. Each character counts as its
// code minus 48, so only digits give a meaningful answer.
std::string calcular_DigitoCNPJ(std::string_view digits);
// The same with the CPF rule: weights 2, 3, 4, ... from the right without returning to 2.
std::string calcular_DigitoCPF(std::string_view digits);
std::string gerar_DigitosCNPJ(std::string_view base12);  // both check digits
std::string gerar_DigitosCPF(std::string_view base9);
// Punctuation allowed; no length test, as the shop's own documents are checked elsewhere.
bool verificar_CNPJ(std::string_view document);
bool verificar_CPF(std::string_view document);

// The text without - . , ( ) \ / : (spaces and letters stay).
std::string remover_pontuacao(std::string_view text);

// Two decimals, half away from zero, on the value's decimal form: 2.675 -> 2.68,
// 1.2449 -> 1.24, -0.125 -> -0.13.
double arredondar_valor(double value);
// The first seven characters of the value's shortest text, read back: 12.345678 -> 12.3456.
double truncar_valor(double value);
// The calculated total of a sale item: quantity x unit value, rounded to two decimals.
double total_produto(double quantidade, double valorUnitario);
