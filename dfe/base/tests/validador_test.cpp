/*
 * Checks document validation through two entrances: free functions that return a message, empty
 * when the number is valid, and a validator object that keeps options, the last message and the
 * calculated digit. Tables of numbers run through the functions, and the later tests set up the
 * object step by step. With the object, the type, document and options are set first, then Validar
 * is called, and the message and digit are read last. Message texts are compared letter by letter,
 * so punctuation and accents are part of the contract.
 */
#include "dfe/base/validador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dfe {
namespace {

using T = TZOViValTipoDocto;

// One table row. In the tables below the complement carries the state for CEP rows, and an empty
// one accepts the range of any state.
struct Caso {
  T tipo;
  const char* documento;
  const char* complemento;
  const char* mensagem;  // empty: valid
};

// The trace joins number and complement because the same number appears with different states, and
// the number alone would not identify the failing row.
void Conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.documento) + " / " + c.complemento);
    EXPECT_EQ(MensagemValidacaoDocumento(c.tipo, c.documento, c.complemento), c.mensagem);
  }
}

// For CPF 123456789 the weights 10 to 2 sum to 210, remainder 1, so the first digit is 0; the
// weights 11 to 2 then give 255, remainder 2, and the second digit is 9. CAEPF adds 12 to its
// calculated pair modulo 100, so 88 becomes 00. The CEP rows 73000000 and 73700000 sit on both
// sides of a border between DF and GO, and the state's case and outer spaces are ignored.
TEST(TZOViValidador, NumerosValidosPorTipo) {
  Conferir({
      {T::docCPF, "123.456.789-09", "", ""},
      {T::docCPF, "529.982.247-25", "", ""},
      {T::docCPF, "111.444.777-35", "", ""},
      {T::docCPF, "93541134780", "", ""},
      {T::docCPF, "000.000.001-91", "", ""},
      {T::docCNPJ, "11.222.333/0001-81", "", ""},
      {T::docCNPJ, "19.100.000/0001-91", "", ""},
      {T::docCNPJ, "33.722.395/0001-95", "", ""},
      {T::docCNPJ, "12345678000195", "", ""},
      {T::docUF, "SP", "", ""},
      {T::docUF, "ex", "", ""},
      {T::docNumCheque, "123456-0", "", ""},
      {T::docNumCheque, "0001007", "", ""},
      {T::docPIS, "120.12345.67-2", "", ""},
      {T::docPIS, "17000000005", "", ""},
      {T::docCEP, "80000-000", "", ""},
      {T::docCEP, "01310-100", "SP", ""},
      {T::docCEP, "69900000", " AC ", ""},
      {T::docCEP, "73000000", "DF", ""},
      {T::docCEP, "73700000", "GO", ""},
      {T::docCartaoCredito, "4111111111111111", "", ""},
      {T::docCartaoCredito, "4012888888881881", "", ""},
      {T::docCartaoCredito, "378282246310005", "", ""},  // 15 digits: Luhn from the right
      {T::docSuframa, "100100023", "", ""},
      {T::docSuframa, "2001000251234", "", ""},  // characters after the ninth are not checked
      {T::docGTIN, "78910003", "", ""},
      {T::docGTIN, "036000291452", "", ""},
      {T::docGTIN, "7891000315507", "", ""},
      {T::docGTIN, "17891000315504", "", ""},
      {T::docRenavam, "00639174647", "", ""},
      {T::docRenavam, "12345678900", "", ""},
      {T::docEmail, "fulano@empresa.com.br", "", ""},
      {T::docEmail, "a.b@c.de.fg", "", ""},
      {T::docCNH, "12345678900", "", ""},
      {T::docCNH, "98765432109", "", ""},
      {T::docCNH, "00000001901", "", ""},  // first remainder 10: second digit corrected by -2
      {T::docPrefixoGTIN, "7891000315507", "", ""},
      {T::docPrefixoGTIN, "78910003", "", ""},      // GTIN-8: prefix from characters 7-9
      {T::docPrefixoGTIN, "036000291452", "", ""},  // prefix 003
      {T::docCAEPF, "123.456.789/001-00", "", ""},
      {T::docCAEPF, "29345678000110", "", ""},  // 98 + 12 wraps to 10
      {T::docPlacaMercosul, "ABC1D23", "", ""},
      {T::docPlacaMercosul, "abc1234", "", ""},
      {T::docCNS, "123456789010000", "", ""},
      {T::docCNS, "200000000000003", "", ""},
      {T::docCNS, "199999999990018", "", ""},  // weighted sum leaves 1: "001" form
      {T::docCNS, "700000000000005", "", ""},
      {T::docCNS, "898765432101233", "", ""},
  });
}

// The CPF of eleven ones has correct check digits, so a separate rule for repeated digits must
// refuse it, with its own message ending in " !". The all-zero CNPJ also needs such a rule, but
// shares the message of a wrong digit. Length and character errors are reported before digit
// errors. In the prefix row 1400000000014 the check digit is right, so the prefix 140 alone causes
// the refusal.
TEST(TZOViValidador, NumerosInvalidosComSuasMensagens) {
  Conferir({
      {T::docCPF, "111.111.111-11", "", "CPF inválido !"},
      {T::docCPF, "123.456.789-08", "", "CPF inválido."},
      {T::docCPF, "123.456.789-19", "", "CPF inválido."},
      {T::docCPF, "1234567890", "", "CPF deve ter 11 dígitos. (Apenas números)"},
      {T::docCPF, "123.456.789-0A", "", "CPF deve ter 11 dígitos. (Apenas números)"},
      {T::docCNPJ, "11.222.333/0001-82", "", "CNPJ inválido."},
      {T::docCNPJ, "00.000.000/0000-00", "", "CNPJ inválido."},
      {T::docCNPJ, "11.ABC.333/0001-81", "", "CNPJ deve ter 14 dígitos. (Apenas números)"},
      {T::docUF, "XX", "", "UF inválido: XX"},
      {T::docUF, "AC,AL", "", "UF inválido: AC,AL"},
      {T::docNumCheque, "12345A", "", "Digite apenas os números do Cheque"},
      {T::docNumCheque, "1234561", "", "Número de Cheque inválido."},
      {T::docPIS, "12012345673", "", "PIS inválido."},
      {T::docPIS, "1201234567", "", "PIS deve ter 11 dígitos. (Apenas números)"},
      {T::docCEP, "80000000", "SP", "CEP inválido para SP !"},
      {T::docCEP, "80000000", "sp", "CEP inválido para SP !"},
      {T::docCEP, "00999999", "", "CEP inválido !"},
      {T::docCEP, "78900000", "", "CEP inválido !"},  // between the MT and MS ranges
      {T::docCEP, "8000000", "", "CEP deve ter 8 dígitos. (Apenas números)"},
      {T::docCEP, "80000000", "XX", "UF inválido: XX"},
      {T::docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
      {T::docCartaoCredito, "378282246310006", "", "Numero do Cartão Inválido."},
      {T::docCartaoCredito, "4111 1111 1111 1111", "", "Cartão deve ter apenas Números"},
      {T::docSuframa, "10010002", "", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
      {T::docSuframa, "100100024", "", "Número SUFRAMA inválido."},
      {T::docGTIN, "7891000315508", "", "Código GTIN inválido."},
      {T::docGTIN, "7891000315", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
      {T::docGTIN, "78910A03", "", "Código GTIN inválido, o código GTIN deve conter somente números."},
      {T::docRenavam, "00639174648", "", "RENAVAM inválido."},
      {T::docRenavam, "639174647", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
      {T::docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
      {T::docEmail, "fulano@@empresa.com", "", "e-mail inválido!"},
      {T::docEmail, "fulano@empresa@x.com", "", "e-mail inválido!"},
      {T::docEmail, "fulano@empresa", "", "e-mail inválido!"},
      {T::docEmail, "fulano.@empresa.com", "", "e-mail inválido!"},
      {T::docEmail, "fulano@.empresa.com", "", "e-mail inválido!"},
      {T::docEmail, "fulano..x@empresa.com", "", "e-mail inválido!"},
      {T::docEmail, ".fulano@empresa.com", "", "e-mail inválido!"},
      {T::docEmail, "fulano@empresa.com.", "", "e-mail inválido!"},
      {T::docEmail, "@fulanoempresa.com", "", "e-mail inválido!"},
      {T::docEmail, "ful ano@empresa.com", "", "e-mail inválido!"},
      {T::docEmail, "joão@empresa.com.br", "", "e-mail inválido!"},
      {T::docEmail, "fulano@empresa.com;", "", "e-mail inválido!"},
      {T::docCNH, "11111111111", "", "C.N.H. não deve conter números repetidos !"},
      {T::docCNH, "12345678901", "", "C.N.H. Inválida !!"},
      {T::docCNH, "1234567890", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
      {T::docPrefixoGTIN, "1400000000014", "", "Prefixo \"140\" do GTIN \"1400000000014\" informado inválido"},
      {T::docPrefixoGTIN, "1234", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
      {T::docCAEPF, "12345678900101", "", "CAEPF inválido."},
      {T::docCAEPF, "00000000000000", "", "CAEPF inválido."},
      {T::docCAEPF, "1234567890010", "", "CAEPF deve ter 14 dígitos. (Apenas números)"},
      {T::docPlacaMercosul, "AB1234", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
      {T::docPlacaMercosul, "ABÇ1234", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
      {T::docCNS, "12345678901000", "", "O número do Cartão Nacional do SUS deve ter 15 dígitos"},
      {T::docCNS, "123456789010001", "", "O número do Cartão Nacional do SUS informado é inválido!"},
      {T::docCNS, "123456789010010", "", "O número do Cartão Nacional do SUS informado é inválido!"},
      {T::docCNS, "300000000000000", "", "O número do Cartão Nacional do SUS informado é inválido!"},
      {T::docCNS, "700000000000006", "", "O número do Cartão Nacional do SUS informado é inválido!"},
      {T::docCNS, "12345678901000A", "", "O número do Cartão Nacional do SUS informado é inválido!"},
  });
}

// Text made of spaces counts as empty for each type, and the check comes before any rule of the
// type. That is why the state registration can be here without a state.
TEST(TZOViValidador, VazioDizONomeDoTipo) {
  const std::pair<T, const char*> nomes[] = {
      {T::docCPF, "CPF"},
      {T::docCNPJ, "CNPJ"},
      {T::docUF, "UF"},
      {T::docInscEst, "Inscrição Estadual"},
      {T::docNumCheque, "Número de Cheque"},
      {T::docPIS, "PIS"},
      {T::docCEP, "CEP"},
      {T::docCartaoCredito, "Número de Cartão"},
      {T::docSuframa, "SUFRAMA"},
      {T::docGTIN, "GTIN"},
      {T::docRenavam, "Renavam"},
      {T::docEmail, "E-Mail"},
      {T::docCNH, "Carteira Nacional de Habilitação"},
      {T::docPrefixoGTIN, "Prefixo do Código GTIN"},
      {T::docCAEPF, "CAEPF"},
      {T::docPlacaMercosul, "Placa"},
      {T::docCNS, "Número Cartão Nacional do SUS"},
  };
  for (const auto& [tipo, nome] : nomes) {
    SCOPED_TRACE(nome);
    EXPECT_EQ(MensagemValidacaoDocumento(tipo, "  "), std::string(nome) + " não pode ser vazio.");
  }
  // With empty input allowed, the same spaces pass and leave no message.
  TZOViValidador v;
  v.SetPermiteVazio(true);
  v.SetDocumento("  ");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "");
}

// The option changes the message and not the verdict. The added wording differs between types, in
// dots, accent and "correto" against "calculado", so a shared suffix would break some rows. CNPJ
// and CAEPF show both digits, the others with a single check digit show one.
TEST(TZOViValidador, ExibeDigitoCorretoAcrescentaODigitoCalculado) {
  const Caso casos[] = {
      {T::docCPF, "123.456.789-08", "", "CPF inválido... Dígito calculado: 09"},
      {T::docCNPJ, "11222333000182", "", "CNPJ inválido... Digito calculado: 81"},
      {T::docNumCheque, "1234561", "", "Número de Cheque inválido... Dígito correto: 0"},
      {T::docPIS, "12012345673", "", "PIS inválido... Dígito calculado: 2"},
      {T::docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido... Dígito calculado: 1"},
      {T::docSuframa, "100100024", "", "Número SUFRAMA inválido. Dígito calculado: 3"},
      {T::docGTIN, "7891000315508", "", "Código GTIN inválido. Dígito calculado: 7"},
      {T::docRenavam, "00639174648", "", "RENAVAM inválido... Dígito calculado: 7"},
      {T::docCAEPF, "12345678900101", "", "CAEPF inválido... Digito calculado: 00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento);
    TZOViValidador v;
    v.SetTipoDocto(c.tipo);
    // The option must be on before Validar, which builds the message.
    v.SetExibeDigitoCorreto(true);
    v.SetDocumento(c.documento);
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), c.mensagem);
  }
}

// The type is never set here, so the test also relies on CPF being the default. A new document
// makes the earlier result stale: the message turns into a reminder to call Validar and the
// calculated digit is emptied.
TEST(TZOViValidador, DocumentoNovoPedeValidarELimpaODigito) {
  TZOViValidador v;
  v.SetDocumento("123.456.789-09");
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "");
  EXPECT_EQ(v.DigitoCalculado(), "09");
  // Setting an equal text keeps the result, so callers may assign the same value again without
  // validating twice.
  v.SetDocumento("123.456.789-09");  // unchanged: nothing reset
  EXPECT_EQ(v.MsgErro(), "");
  v.SetDocumento("529.982.247-25");
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_EQ(v.DigitoCalculado(), "");
}

// Each number is too short by its leading zeros only. "191" serves both CPF and CNPJ, because
// zeros in front add nothing to the weighted sums: 1 times 2 leads to digit 9, then 3 plus 18
// leads to digit 1.
TEST(TZOViValidador, AjustarTamanhoCompletaComZeros) {
  const std::pair<T, const char*> casos[] = {
      {T::docCPF, "191"},     {T::docCNPJ, "191"},          {T::docPIS, "123456789"},
      {T::docCEP, "1310100"}, {T::docRenavam, "639174647"},
  };
  for (const auto& [tipo, numero] : casos) {
    SCOPED_TRACE(numero);
    TZOViValidador v;
    v.SetTipoDocto(tipo);
    v.SetDocumento(numero);
    EXPECT_FALSE(v.Validar());
    // The second Validar must judge the same document afresh under the new option, as the text is
    // not set again.
    v.SetAjustarTamanho(true);
    EXPECT_TRUE(v.Validar()) << v.MsgErro();
  }
  TZOViValidador v;
  v.SetAjustarTamanho(true);
  v.SetDocumento("191");
  ASSERT_TRUE(v.Validar());
  // Formatting follows the adjusted length, so the padding zeros show in the result.
  EXPECT_EQ(v.Formatar(), "000.000.001-91");
}

// The handler is called for each failed validation, whether or not an exception follows. Without
// the exception option, the caller learns of the failure from the return value.
TEST(TZOViValidador, OnMsgErroOuveAntesDeRaiseExceptLevantar) {
  TZOViValidador v;
  std::vector<std::string> ouvidas;
  v.SetOnMsgErro([&](const std::string& m) { ouvidas.push_back(m); });
  v.SetDocumento("111.111.111-11");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(ouvidas, std::vector<std::string>{"CPF inválido !"});

  v.SetRaiseExcept(true);
  try {
    v.Validar();
    // Reached only if Validar returns normally, which would mean that the exception option had no
    // effect.
    FAIL() << "esperava EZOViValidador";
  } catch (const EZOViValidador& e) {
    EXPECT_STREQ(e.what(), "CPF inválido !");
  }
  // The second entry proves that the handler ran before the exception left Validar.
  EXPECT_EQ(ouvidas.size(), 2u);

  v.SetDocumento("123.456.789-09");
  EXPECT_NO_THROW(EXPECT_TRUE(v.Validar()));
  // A valid document neither calls the handler nor throws, so the count stays at two.
  EXPECT_EQ(ouvidas.size(), 2u);
}

// The ignored characters are a plain list, and setting it replaces the earlier one. With an empty
// list the dots and the dash stay in the number and it fails the digit check.
TEST(TZOViValidador, IgnorarCharDecideOQueSaiDoNumero) {
  TZOViValidador v;
  v.SetDocumento("123.456.789-09");
  v.SetIgnorarChar("");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CPF deve ter 11 dígitos. (Apenas números)");
  v.SetIgnorarChar(".-");
  EXPECT_TRUE(v.Validar());
  // The section sign takes two bytes in UTF-8, and both must go for eleven digits to remain.
  v.SetIgnorarChar("./-§");
  v.SetDocumento("§123.456.789-09§");
  EXPECT_TRUE(v.Validar());
}

// Formatar works without a call to Validar before it. Types with no mask, such as SUFRAMA and
// GTIN, give back the number with ignored characters and outer spaces removed.
TEST(TZOViValidador, FormatarUsaAMascaraDoTipo) {
  const std::tuple<T, const char*, const char*, const char*> casos[] = {
      {T::docCPF, "12345678909", "", "123.456.789-09"},
      {T::docCNPJ, "11222333000181", "", "11.222.333/0001-81"},
      {T::docInscEst, "062307904.0081", "MG", "062.307.904/0081"},
      {T::docNumCheque, "1234560", "", "123456-0"},
      {T::docPIS, "12012345672", "", "12.01234.567.2"},
      {T::docCEP, "01310100", "", "01310-100"},
      {T::docCAEPF, "12345678900100", "", "123.456.789/001-00"},
      {T::docPlacaMercosul, "abc1d23", "", "ABC-1D23"},
      {T::docSuframa, "100.100.023", "", "100100023"},
      {T::docGTIN, " 7891000315507 ", "", "7891000315507"},
  };
  for (const auto& [tipo, numero, uf, esperado] : casos) {
    SCOPED_TRACE(numero);
    TZOViValidador v;
    v.SetTipoDocto(tipo);
    v.SetDocumento(numero);
    // The state registration needs the state here, since its mask depends on it; the other rows
    // leave it empty.
    v.SetComplemento(uf);
    EXPECT_EQ(v.Formatar(), esperado);
  }
}

// The short functions give the same messages as the general one. A state registration cannot be
// judged without its state, so an empty one gets a message that asks for it.
TEST(MensagemValidacao, RotinasPorTipo) {
  EXPECT_EQ(MensagemValidacaoCPF("123.456.789-09"), "");
  EXPECT_EQ(MensagemValidacaoCPF(""), "CPF não pode ser vazio.");
  EXPECT_EQ(MensagemValidacaoCNPJ("11.222.333/0001-81"), "");
  EXPECT_EQ(MensagemValidacaoCNPJ("11.222.333/0001-8X"), "CNPJ deve ter 14 dígitos. (Apenas números)");
  EXPECT_EQ(MensagemValidacaoUF("PR"), "");
  EXPECT_EQ(MensagemValidacaoGTIN("7891000315508"), "Código GTIN inválido.");
  EXPECT_EQ(MensagemValidacaoPrefixoGTIN("7891000315507"), "");
  EXPECT_EQ(MensagemValidacaoIE("110.042.490.114", "SP"), "");
  EXPECT_EQ(MensagemValidacaoIE("110.042.490.114", ""), "Informe a UF no campo Complemento");
}

// More than 11 digits are judged as CNPJ, anything shorter as CPF, empty text included. Twelve
// digits therefore fail here as a CNPJ, although MascararCNPJouCPF formats them as a CPF.
TEST(MensagemValidacao, CNPJouCPFEscolhePeloNumeroDeDigitos) {
  EXPECT_EQ(MensagemValidacaoCNPJouCPF("123.456.789-09"), "");
  EXPECT_EQ(MensagemValidacaoCNPJouCPF("11.222.333/0001-81"), "");
  EXPECT_EQ(MensagemValidacaoCNPJouCPF("123456789012"), "CNPJ deve ter 14 dígitos. (Apenas números)");
  EXPECT_EQ(MensagemValidacaoCNPJouCPF("1234567890"), "CPF deve ter 11 dígitos. (Apenas números)");
  EXPECT_EQ(MensagemValidacaoCNPJouCPF("11.222.333/0001-82"), "CNPJ inválido.");
  EXPECT_EQ(MensagemValidacaoCNPJouCPF(""), "CPF não pode ser vazio.");
}

TEST(MensagemValidacao, EmailsSeparadosSaoConferidosEmOrdem) {
  const std::pair<const char*, const char*> casos[] = {
      {"fulano@empresa.com.br", ""},
      {"fulano@empresa.com;beltrano@empresa.com", ""},
      {"fulano@empresa.com,beltrano@empresa.com", ""},
      {"fulano@empresa.com|beltrano@empresa.com", ""},
      {"\"fulano@empresa.com\";\"beltrano@empresa.com\"", ""},
      {"fulano@empresa.com;beltrano@empresa", "e-mail inválido!"},
      {"a@x.com;beltrano@empresa", "e-mail não pode conter menos do que 8 caracteres!"},
      {"fulano@empresa.com;", "E-Mail não pode ser vazio."},
      // ";" is looked for before ",": split at "," the second part would hold a ";".
      {"fulano@empresa.com,x;beltrano@empresa.com", ""},
  };
  for (const auto& [texto, mensagem] : casos) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(MensagemValidacaoEmail(texto), mensagem);
  }
}

// These helpers take the number without its check digits. GTIN weights run 3, 1, 3 from the right,
// so one routine serves all lengths: 789100031550 sums to 73, and 7 completes 80. For CNH
// 987654321 the first sum, 285, leaves 10, which gives digit 0 and takes 2 from the second; that
// one, 165, leaves 0 and wraps round to 9.
TEST(DigitosAuxiliares, GTINeCNH) {
  EXPECT_EQ(CalcularDigitoGTIN("789100031550"), 7);
  EXPECT_EQ(CalcularDigitoGTIN("7891000"), 3);
  EXPECT_EQ(CalcularDigitoGTIN("1789100031550"), 4);
  EXPECT_EQ(CalcularDigitosCNH("123456789"), "00");
  EXPECT_EQ(CalcularDigitosCNH("987654321"), "09");
  EXPECT_EQ(CalcularDigitosCNH("000000019"), "01");
}

}  // namespace
}  // namespace dfe
