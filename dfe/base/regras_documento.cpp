/*
 * Validates the Brazilian document numbers, plus states, postal codes, cards, product codes,
 * e-mails and plates. Normalizar prepares the typed text, and Verificar sends it to the rule of
 * its kind. A rule reports failure by filling `msg`, so an empty `msg` means the document passed;
 * rules with a check digit also hand the computed one back in `digito`. Some rules pad the number
 * in place, so the caller's `docto` may come back longer than it went in.
 */
#include "dfe/base/regras_documento.h"

#include <algorithm>
#include <array>

#include "dfe/base/calc_digito.h"
#include "dfe/base/texto_documento.h"
#include "util/cp1252.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace dfe::regras {

namespace {

using texto::ApenasDigitos;
using texto::EhDigito;

// Names used in the "empty" message, in the order of TZOViValTipoDocto.
constexpr std::array<std::string_view, 17> kNomesDocumento{"CPF",
                                                           "CNPJ",
                                                           "UF",
                                                           "Inscrição Estadual",
                                                           "Número de Cheque",
                                                           "PIS",
                                                           "CEP",
                                                           "Número de Cartão",
                                                           "SUFRAMA",
                                                           "GTIN",
                                                           "Renavam",
                                                           "E-Mail",
                                                           "Carteira Nacional de Habilitação",
                                                           "Prefixo do Código GTIN",
                                                           "CAEPF",
                                                           "Placa",
                                                           "Número Cartão Nacional do SUS"};

// `valor` must lie between 0 and 9; a larger value gives a character that is not a digit.
char Digito(int valor) { return static_cast<char>('0' + valor); }
int Valor(char c) { return c - '0'; }

bool TodosIguais(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [&](char c) { return c == s.front(); });
}

// Changes the caller's text. With the option off, a number that lost its leading zeros fails the
// length test of its rule.
void Ajustar(const Opcoes& opcoes, std::string& docto, int tamanho) {
  if (opcoes.ajustarTamanho) docto = util::PreencherAEsquerda(docto, tamanho, '0');
}

// The failure message, followed by the computed digit when the caller asked to see it.
void Falhar(const Opcoes& opcoes, std::string& msg, std::string_view texto, std::string_view sufixo,
            const std::string& digito) {
  msg = texto;
  if (opcoes.exibeDigitoCorreto) {
    msg += sufixo;
    msg += digito;
  }
}

// The two check digits of a CNPJ-like number over its first 12 digits.
std::array<char, 2> DigitosCNPJ(std::string_view doze) {
  // Twelve digits plus room for the first check digit, which is part of the body of the second.
  // 112223330001 gives 8, and 1122233300018 then gives 1.
  char corpo[13];
  std::copy_n(doze.data(), 12, corpo);
  const int d1 = CalcularDigito({corpo, 12}, 2, 9, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  corpo[12] = Digito(d1);
  const int d2 = CalcularDigito({corpo, 13}, 2, 9, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  return {Digito(d1), Digito(d2)};
}

void RegraCPF(const Opcoes& opcoes, std::string& docto, std::string& msg, std::string& digito) {
  Ajustar(opcoes, docto, 11);
  if (docto.size() != 11 || !ApenasDigitos(docto)) {
    msg = "CPF deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // Has to be refused explicitly, since the arithmetic accepts such numbers: the check digits of
  // 111111111 are 11.
  if (TodosIguais(docto)) {
    msg = "CPF inválido !";
    return;
  }
  char corpo[10];
  std::copy_n(docto.data(), 9, corpo);
  const int d1 = CalcularDigito({corpo, 9}, 2, 11, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  // Uses the computed digit rather than the typed one, so `digito` holds the right pair even if
  // both typed digits are wrong. 111444777 gives 3 and then 5.
  corpo[9] = Digito(d1);
  const int d2 = CalcularDigito({corpo, 10}, 2, 11, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  digito.assign({Digito(d1), Digito(d2)});
  if (docto.compare(9, 2, digito) != 0) Falhar(opcoes, msg, "CPF inválido.", ".. Dígito calculado: ", digito);
}

void RegraCNPJ(const Opcoes& opcoes, std::string& docto, std::string& msg, std::string& digito) {
  Ajustar(opcoes, docto, 14);
  if (docto.size() != 14 || !ApenasDigitos(docto)) {
    msg = "CNPJ deve ter 14 dígitos. (Apenas números)";
    return;
  }
  // Twelve zeros have the check digits 00, so this number would pass the comparison below.
  if (docto == "00000000000000") {
    msg = "CNPJ inválido.";
    return;
  }
  const auto dv = DigitosCNPJ(docto);
  digito.assign(dv.begin(), dv.end());
  if (docto.compare(12, 2, digito) != 0) Falhar(opcoes, msg, "CNPJ inválido.", ".. Digito calculado: ", digito);
}

void RegraUF(std::string_view docto, std::string& msg) {
  // The comparison is case-sensitive, so the state must already be in upper case.
  if (!UFValida(docto)) msg = "UF inválido: " + std::string(docto);
}

void RegraNumCheque(const Opcoes& opcoes, std::string_view docto, std::string& msg, std::string& digito) {
  if (!ApenasDigitos(docto)) {
    msg = "Digite apenas os números do Cheque";
    return;
  }
  // Any length is accepted, with the last digit as the check digit. Verificar has already returned
  // for an empty text, so size() - 1 cannot wrap around.
  digito.assign(
      1, Digito(CalcularDigito(docto.substr(0, docto.size() - 1), 2, 9, TZOViCalcDigFormula::frModulo11).DigitoFinal));
  if (docto.back() != digito.front()) Falhar(opcoes, msg, "Número de Cheque inválido.", ".. Dígito correto: ", digito);
}

void RegraPIS(const Opcoes& opcoes, std::string& docto, std::string& msg, std::string& digito) {
  Ajustar(opcoes, docto, 11);
  if (docto.size() != 11 || !ApenasDigitos(docto)) {
    msg = "PIS deve ter 11 dígitos. (Apenas números)";
    return;
  }
  digito.assign(
      1,
      Digito(
          CalcularDigito(std::string_view(docto).substr(0, 10), 2, 9, TZOViCalcDigFormula::frModulo10PIS).DigitoFinal));
  if (docto[10] != digito.front()) Falhar(opcoes, msg, "PIS inválido.", ".. Dígito calculado: ", digito);
}

void RegraCEP(const Opcoes& opcoes, std::string& docto, std::string& complemento, std::string& msg) {
  // Trimmed before padding, so that blanks do not count towards the eight characters.
  if (opcoes.ajustarTamanho) docto = util::PreencherAEsquerda(util::Trim(docto), 8, '0');
  if (docto.size() != 8 || !ApenasDigitos(docto)) {
    msg = "CEP deve ter 8 dígitos. (Apenas números)";
    return;
  }
  // The trimmed state goes back to the caller, while the upper-case form stays local.
  complemento = util::Trim(complemento);
  const std::string uf = util::UpperCase(complemento);
  if (!uf.empty()) {
    RegraUF(uf, msg);
    // RegraUF has no return value; a filled `msg` is its sign of failure, and its message takes
    // precedence over the postal code's.
    if (!msg.empty()) return;
  }
  if (!CEPPertenceAUF(docto, uf)) msg = uf.empty() ? "CEP inválido !" : "CEP inválido para " + uf + " !";
}

// Luhn: weights 2 and 1 alternate from the rightmost digit before the check digit, and a
// two-digit product counts as the sum of its digits.
void RegraCartao(const Opcoes& opcoes, std::string_view docto, std::string& msg, std::string& digito) {
  if (!ApenasDigitos(docto)) {
    msg = "Cartão deve ter apenas Números";
    return;
  }
  // The body 7992739871 has a weighted sum of 67, so its check digit is 3.
  digito.assign(
      1, Digito(CalcularDigito(docto.substr(0, docto.size() - 1), 2, 1, TZOViCalcDigFormula::frModulo10).DigitoFinal));
  if (docto.back() != digito.front())
    Falhar(opcoes, msg, "Numero do Cartão Inválido.", ".. Dígito calculado: ", digito);
}

void RegraSuframa(const Opcoes& opcoes, std::string_view docto, std::string& msg, std::string& digito) {
  // Nine digits are the minimum, and the check uses the first nine: eight of body and one check
  // digit. Further digits are accepted without being compared.
  if (docto.size() <= 8 || !ApenasDigitos(docto)) {
    msg = "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)";
    return;
  }
  digito.assign(1, Digito(CalcularDigito(docto.substr(0, 8), 2, 9, TZOViCalcDigFormula::frModulo11).DigitoFinal));
  if (docto[8] != digito.front()) Falhar(opcoes, msg, "Número SUFRAMA inválido.", " Dígito calculado: ", digito);
}

void RegraGTIN(const Opcoes& opcoes, std::string_view docto, std::string& msg, std::string& digito) {
  if (!ApenasDigitos(docto)) {
    msg = "Código GTIN inválido, o código GTIN deve conter somente números.";
    return;
  }
  const std::size_t n = docto.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) {
    msg = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
    return;
  }
  // The digit before the end may sit at any of four lengths; CalcularDigitoGTIN weighs from the
  // right and so needs no padding.
  digito.assign(1, Digito(CalcularDigitoGTIN(docto.substr(0, n - 1))));
  if (docto.back() != digito.front()) Falhar(opcoes, msg, "Código GTIN inválido.", " Dígito calculado: ", digito);
}

void RegraPrefixoGTIN(const Opcoes& opcoes, std::string_view docto, std::string& msg, std::string& digito) {
  RegraGTIN(opcoes, docto, msg, digito);
  // Besides reporting the error, this guarantees at most 14 digits, on which the buffer below
  // depends.
  if (!msg.empty()) return;
  char gtin[14];
  std::fill_n(gtin, 14 - docto.size(), '0');
  std::copy(docto.begin(), docto.end(), gtin + (14 - docto.size()));
  const bool inicioZerado = std::all_of(gtin, gtin + 6, [](char c) { return c == '0'; });
  // The number is right-aligned in 14 places. Six leading zeros mark an eight-digit code, whose
  // prefix starts at index 6: "12345670" gives 123. Otherwise index 0 is skipped: "7891234567895"
  // becomes "07891234567895" and gives 789, and a 12-digit code has a prefix that starts with 0.
  const char* p = inicioZerado ? gtin + 6 : gtin + 1;
  const int prefixo = Valor(p[0]) * 100 + Valor(p[1]) * 10 + Valor(p[2]);
  if (!PrefixoGTINValido(prefixo))
    msg = "Prefixo \"" + std::to_string(prefixo) + "\" do GTIN \"" + std::string(opcoes.documento) +
          "\" informado inválido";
}

void RegraRenavam(const Opcoes& opcoes, std::string& docto, std::string& msg, std::string& digito) {
  Ajustar(opcoes, docto, 11);
  if (docto.size() != 11 || !ApenasDigitos(docto)) {
    msg = "RENAVAM deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // One weight for each of the first ten digits, from left to right.
  static constexpr int kPesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int soma = 0;
  for (int i = 0; i < 10; ++i) soma += Valor(docto[i]) * kPesos[i];
  // Multiplying by 10 modulo 11 gives the same as subtracting the remainder from 11. A sum of 2
  // gives 20 % 11 = 9; a sum of 12 gives 120 % 11 = 10, which the last step turns into 0.
  digito.assign(1, Digito(soma * 10 % 11 % 10));
  if (docto[10] != digito.front()) Falhar(opcoes, msg, "RENAVAM inválido.", ".. Dígito calculado: ", digito);
}

std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out.push_back(util::NextCodePoint(s, i));
  return out;
}

void RegraEmail(std::string_view documento, std::string& msg) {
  // Decoded so that the length counts characters and an accented letter is compared whole.
  // Searching bytes could match a part of another character.
  const std::u32string email = CodePoints(documento);
  if (email.size() < 8) {
    msg = "e-mail não pode conter menos do que 8 caracteres!";
    return;
  }
  static const std::u32string kProibidos =
      CodePoints(" àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
  const std::size_t arroba = email.find(U'@');
  // The order matters: there must be an "@", and it must be neither first nor last, before its
  // neighbours at arroba - 1 and arroba + 1 are read. The rest asks for a single "@", no two dots
  // in a row, no dot at either end or beside the "@", and a dot somewhere after it.
  const bool valido = arroba != std::u32string::npos && email.find(U'@', arroba + 1) == std::u32string::npos &&
                      email.find(U"..") == std::u32string::npos && email.front() != U'.' && email.front() != U'@' &&
                      email.back() != U'.' && email.back() != U'@' && email[arroba - 1] != U'.' &&
                      email[arroba + 1] != U'.' && email.find(U'.', arroba + 1) != std::u32string::npos &&
                      email.find_first_of(kProibidos) == std::u32string::npos;
  if (!valido) msg = "e-mail inválido!";
}

void RegraCNH(std::string_view docto, std::string& msg) {
  // This number is not padded even when `ajustarTamanho` is set, so leading zeros must be present.
  if (docto.size() != 11 || !ApenasDigitos(docto)) {
    msg = "C.N.H. deve ter 11 dígitos. (Apenas números)";
    return;
  }
  // Repeated digits satisfy the calculation too: nine ones give 45 % 11 = 1 for both check digits.
  if (TodosIguais(docto)) {
    msg = "C.N.H. não deve conter números repetidos !";
    return;
  }
  if (docto.substr(9, 2) != CalcularDigitosCNH(docto)) msg = "C.N.H. Inválida !!";
}

void RegraCAEPF(const Opcoes& opcoes, std::string& docto, std::string& msg, std::string& digito) {
  Ajustar(opcoes, docto, 14);
  if (docto.size() != 14 || !ApenasDigitos(docto)) {
    msg = "CAEPF deve ter 14 dígitos. (Apenas números)";
    return;
  }
  if (docto == "00000000000000") {
    msg = "CAEPF inválido.";
    return;
  }
  const auto dv = DigitosCNPJ(docto);
  int numero = Valor(dv[0]) * 10 + Valor(dv[1]) + 12;
  // The pair of a CNPJ is shifted by 12 and kept to two digits: 81 becomes 93, and 95 becomes 107
  // and then 07.
  if (numero >= 100) numero -= 100;
  digito.assign({Digito(numero / 10), Digito(numero % 10)});
  if (docto.compare(12, 2, digito) != 0) Falhar(opcoes, msg, "CAEPF inválido.", ".. Digito calculado: ", digito);
}

void RegraPlaca(std::string_view docto, std::string& msg) {
  // Letters and digits may stand in any position, so both "ABC1234" and "ABC1D23" pass.
  const bool valida = docto.size() == 7 && std::all_of(docto.begin(), docto.end(), [](char c) {
                        return EhDigito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                      });
  if (!valida) msg = "Placa deve ter 7 dígitos. (Somente letras e números)";
}

// Definitive numbers (1 or 2) carry their check digit after 11 digits and "000", or
// "001" when the weighted sum leaves 1 (a digit of 10); provisional ones (7, 8, 9)
// have a weighted sum that is a multiple of 11.
void RegraCNS(const Opcoes& opcoes, std::string& docto, std::string& msg) {
  Ajustar(opcoes, docto, 15);
  if (docto.size() != 15) {
    msg = "O número do Cartão Nacional do SUS deve ter 15 dígitos";
    return;
  }
  bool valido = false;
  if (ApenasDigitos(docto)) {
    const std::string_view numero = docto;
    if (numero[0] == '1' || numero[0] == '2') {
      // 5 to 15 are the weights these eleven digits have within the full 15-digit number, where
      // the last digit weighs 1.
      const ResultadoDigito r = CalcularDigito(numero.substr(0, 11), 5, 15, TZOViCalcDigFormula::frModulo11);
      if (r.ModuloFinal == 1) {
        // The 1 of "001" stands at a place of weight 2, hence the + 2. A remainder of 1 becomes 3
        // and the digit 8, which brings the whole weighted sum to a multiple of 11.
        const int dv = 11 - (r.SomaDigitos + 2) % 11;
        valido = numero.substr(11, 3) == "001" && Valor(numero[14]) == dv % 11;
      } else {
        valido = numero.substr(11, 3) == "000" && Valor(numero[14]) == r.DigitoFinal;
      }
    } else if (numero[0] == '7' || numero[0] == '8' || numero[0] == '9') {
      // The check digit is part of the sum here, with weight 1, so the remainder itself is tested
      // and no digit is computed.
      valido = CalcularDigito(numero, 1, 15, TZOViCalcDigFormula::frModulo11).ModuloFinal == 0;
    }
  }
  if (!valido) msg = "O número do Cartão Nacional do SUS informado é inválido!";
}

bool ContemCodePoint(std::string_view texto, char32_t cp) {
  for (std::size_t i = 0; i < texto.size();)
    if (util::NextCodePoint(texto, i) == cp) return true;
  return false;
}

}  // namespace

std::string Normalizar(std::string_view documento, std::string_view ignorarChar, TZOViValTipoDocto tipo) {
  // An e-mail keeps its case and its punctuation; `ignorarChar` is not applied to it.
  if (tipo == TZOViValTipoDocto::docEmail) return util::Trim(documento);
  std::string mantidos;
  for (std::size_t i = 0; i < documento.size();) {
    const std::size_t inicio = i;
    const char32_t cp = util::NextCodePoint(documento, i);
    // Whole characters are compared, as typed and before the upper-casing. With "./-" to ignore,
    // "123.456.789-09" becomes "12345678909".
    if (!ContemCodePoint(ignorarChar, cp)) mantidos.append(documento.substr(inicio, i - inicio));
  }
  // Trimmed last, because removing characters can leave blanks at the ends.
  return util::Trim(util::UpperCase(mantidos));
}

bool UFValida(std::string_view uf) {
  // Same layout as a fixed-width table: two letters and a comma, starting at index 1. A plain find
  // would accept a piece such as "C,".
  static constexpr std::string_view kUFs =
      ",AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO,EX,";
  if (uf.size() != 2) return false;
  for (std::size_t i = 1; i < kUFs.size(); i += 3)
    if (kUFs.substr(i, 2) == uf) return true;
  return false;
}

void Verificar(TZOViValTipoDocto tipo, const Opcoes& opcoes, std::string& docto, std::string& complemento,
               std::string& msg, std::string& digito) {
  // Nothing here clears `msg`, and RegraCEP and RegraPrefixoGTIN read it midway, so it must be
  // empty on entry. An allowed empty document returns with it untouched and therefore passes.
  if (docto.empty()) {
    if (!opcoes.permiteVazio) {
      // The kind's numeric value is the index, so a new kind needs a name at the same position as
      // well as a case below.
      msg = kNomesDocumento[static_cast<std::size_t>(tipo)];
      msg += " não pode ser vazio.";
    }
    return;
  }
  switch (tipo) {
    case TZOViValTipoDocto::docCPF: RegraCPF(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docCNPJ: RegraCNPJ(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docUF: RegraUF(docto, msg); break;
    case TZOViValTipoDocto::docInscEst: VerificarInscricaoEstadual(opcoes, docto, complemento, msg, digito); break;
    case TZOViValTipoDocto::docNumCheque: RegraNumCheque(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docPIS: RegraPIS(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docCEP: RegraCEP(opcoes, docto, complemento, msg); break;
    case TZOViValTipoDocto::docCartaoCredito: RegraCartao(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docSuframa: RegraSuframa(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docGTIN: RegraGTIN(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docRenavam: RegraRenavam(opcoes, docto, msg, digito); break;
    // Checks the text held in `opcoes`, not `docto`. A blank in it is among the refused
    // characters.
    case TZOViValTipoDocto::docEmail: RegraEmail(opcoes.documento, msg); break;
    case TZOViValTipoDocto::docCNH: RegraCNH(docto, msg); break;
    case TZOViValTipoDocto::docPrefixoGTIN: RegraPrefixoGTIN(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docCAEPF: RegraCAEPF(opcoes, docto, msg, digito); break;
    case TZOViValTipoDocto::docPlacaMercosul: RegraPlaca(docto, msg); break;
    case TZOViValTipoDocto::docCNS: RegraCNS(opcoes, docto, msg); break;
  }
}

}  // namespace dfe::regras

namespace dfe {

int CalcularDigitoGTIN(std::string_view corpo) {
  // Weights 3 and 1 alternate from the rightmost digit, as on the 13-digit padded body.
  int soma = 0;
  // Starting at the rightmost digit makes leading zeros irrelevant, so bodies of 7, 11, 12 and 13
  // digits share this loop. A character that is not a digit adds 0 but still takes its turn in the
  // weights.
  bool peso3 = true;
  for (auto it = corpo.rbegin(); it != corpo.rend(); ++it, peso3 = !peso3)
    soma += (texto::EhDigito(*it) ? *it - '0' : 0) * (peso3 ? 3 : 1);
  // 1234567 sums to 60; the outer remainder turns 10 - 0 into 0, so the full code is 12345670.
  return (10 - soma % 10) % 10;
}

std::string CalcularDigitosCNH(std::string_view cnh) {
  int s1 = 0, s2 = 0;
  // Reads at most nine characters, so a full number may be passed with its check digits. The first
  // sum weighs them 9 down to 1, the second 1 up to 9.
  for (int i = 0; i < 9 && i < static_cast<int>(cnh.size()); ++i) {
    const int d = texto::EhDigito(cnh[i]) ? cnh[i] - '0' : 0;
    s1 += d * (9 - i);
    s2 += d * (i + 1);
  }
  int d1 = s1 % 11;
  // Taken before `d1` is reset, as a first remainder of 10 also lowers the second digit by 2. For
  // 000000050 the sums are 10 and 40: `d1` becomes 0, `d2` is 7 - 2 = 5, and the result is "05".
  const int correcao = d1 == 10 ? -2 : 0;
  if (d1 > 9) d1 = 0;
  int d2 = s2 % 11 + correcao;
  // The correction can go below zero: a remainder of 0 gives -2 and then 9, while 1 gives -1, then
  // 10, which the next line makes 0.
  if (d2 < 0) d2 += 11;
  if (d2 > 9) d2 = 0;
  return {static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
}

}  // namespace dfe
