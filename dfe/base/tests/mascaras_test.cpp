/*
 * Checks the functions that lay punctuation over document numbers, postal codes, plates and
 * phones, and the pair that applies or removes a free mask. Each table row goes through one call
 * and is compared with the exact text expected. Inputs of the wrong length matter most here, since
 * a mask pads or cuts them and reports no error.
 */
#include "dfe/base/mascaras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dfe {
namespace {

// CPF pads on the left and cuts on the right. CEP pads up to five digits first and then adds the
// suffix, so "123" becomes 00123-000, while seven digits get one leading zero. With 12 digits the
// combined CNPJ/CPF routine still uses the CPF mask and drops the last digit.
TEST(Mascaras, DocumentosCEPEPlaca) {
  using Mascarar = std::function<std::string(std::string_view)>;
  const std::tuple<const char*, Mascarar, const char*, const char*> casos[] = {
      {"CPF", MascararCPF, "12345678909", "123.456.789-09"},
      {"CPF curto", MascararCPF, "191", "000.000.001-91"},
      {"CPF longo", MascararCPF, "1234567890999", "123.456.789-09"},
      {"CPF pontuado", MascararCPF, "123.456.789-09", "123.456.789-09"},
      {"CNPJ", MascararCNPJ, "11222333000181", "11.222.333/0001-81"},
      {"CAEPF", MascararCAEPF, "12345678900100", "123.456.789/001-00"},
      {"CNPJouCPF 14", MascararCNPJouCPF, "11222333000181", "11.222.333/0001-81"},
      {"CNPJouCPF 11", MascararCNPJouCPF, "12345678909", "123.456.789-09"},
      {"CNPJouCPF 12", MascararCNPJouCPF, "123456789012", "123.456.789-01"},
      {"CNPJouCPF vazio", MascararCNPJouCPF, "abc", ""},
      {"cheque", MascararNumCheque, " 1234560 ", "123456-0"},
      {"cheque curto", MascararNumCheque, "560", "000056-0"},
      {"PIS", MascararPIS, "12012345672", "12.01234.567.2"},
      {"CEP", MascararCEP, "80010-000", "80010-000"},
      {"CEP cinco", MascararCEP, "80010", "80010-000"},
      {"CEP tres", MascararCEP, "123", "00123-000"},
      {"CEP sete", MascararCEP, "1310100", "01310-100"},
      {"CEP nove", MascararCEP, "123456789", "12345-678"},
      {"placa", MascararPlaca, " abc1d23 ", "ABC-1D23"},
  };
  for (const auto& [nome, mascarar, texto, esperado] : casos) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(mascarar(texto), esperado);
  }
  EXPECT_EQ(MascararCEPNumerico(1310100), "01310-100");
}

// The second column is a default area code, used when the number brings none. A leading zero in
// the area code is dropped, and input of zeros alone gives empty text even with a default.
TEST(Mascaras, Telefone) {
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"41 3333-4444", "", "(41)3333-4444"},
      {"3333-4444", "41", "(41)3333-4444"},
      {"3333-4444", "", "3333-4444"},
      {"99999-4444", "", "99999-4444"},
      {"(41) 99999-4444", "", "(41)99999-4444"},
      {"041 3333-4444", "", "(41)3333-4444"},
      {"0800 123 4567", "", "0800-123-4567"},
      {"55 41 3333-4444", "", "+55(41)3333-4444"},
      {"55 041 3333-4444", "", "+55(41)3333-4444"},
      {"55 41 99999-4444", "", "+55(41)99999-4444"},
      {"4444", "", "0000-4444"},
      {"000", "41", ""},
      {"", "41", ""},
  };
  for (const auto& [fone, ddd, esperado] : casos) {
    SCOPED_TRACE(fone);
    EXPECT_EQ(MascararTelefone(fone, ddd), esperado);
  }
}

// Each asterisk takes one character, filled from the right: five slots keep 34567 of 1234567, and
// missing places become zeros. Accented letters count as one character, not as bytes.
TEST(Mascaras, AplicarEDesmascarar) {
  EXPECT_EQ(AplicarMascara("123", "**.***"), "00.123");
  EXPECT_EQ(AplicarMascara(" 1234567 ", "**.***"), "34.567");
  EXPECT_EQ(AplicarMascara("ÁÉ", "*-*"), "Á-É");
  EXPECT_EQ(AplicarMascara("", "(**)"), "(00)");
  EXPECT_EQ(DesmascararTexto("123.456.789-09", "***.***.***-**"), "12345678909");
  EXPECT_EQ(DesmascararTexto("(41)3333-4444", "(**)****-****"), "4133334444");
  // A character that differs from the mask's literal is kept; the shorter length rules.
  EXPECT_EQ(DesmascararTexto("12x45", "**.**-**"), "12x45");
  EXPECT_EQ(DesmascararTexto("12.3", "**.**-**"), "123");
}

}  // namespace
}  // namespace dfe
