/*
 * Checks a state registration against its state's rules and picks the mask for showing it. The
 * state selects a length, a pattern per character and one or two check-digit formulas; the
 * registration is then right-aligned in a 14-position field, matched with the pattern and its
 * digits recomputed from a shared weight table. Selecting the rules may itself pad the
 * registration or record a message, so it has to run before the check. Masking is separate and
 * validates nothing.
 */
#include "dfe/base/inscricao_estadual.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "dfe/base/mascaras.h"
#include "dfe/base/regras_documento.h"
#include "dfe/base/texto_documento.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace dfe {

namespace {

// Right alignment lets states with different lengths share weight rows: the last character is at
// index 13 whatever the length.
constexpr int kCampo = 14;

// Weights of the 14 field positions, left to right, per row.
constexpr std::array<std::array<int, kCampo>, 14> kLinhasPeso{{
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0},
    {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, 0, 0},
    {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 6, 5, 4, 3, 2, 0},
    {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0},
    {0, 0, 0, 9, 8, 0, 0, 7, 6, 5, 4, 3, 2, 0},
    {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2, 0},
    {8, 7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0},
    {7, 6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 0, 0},
    {0, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0},
    {0, 3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0},
    {0, 0, 1, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0},
    {0, 0, 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2, 0},
    {7, 6, 5, 4, 3, 8, 7, 6, 5, 4, 3, 2, 0, 0},
}};

// One check digit: formula letters, modulus and weight row (0: no such digit).
struct Formula {
  // The letters work as switches in CalcularDigitoIE: A adds the digits of each product, B
  // multiplies the sum by 10, C adds an offset, and E subtracts the remainder from the modulus.
  // Without E the remainder itself is the digit; D has no branch of its own.
  std::string_view letras;
  int modulo = 0;
  // Counted from 1, so row 1 is the first entry of kLinhasPeso.
  int linha = 0;
};

struct Parametros {
  int tamanho = 0;
  // What each of the IE's own characters may hold, left to right, separated by blanks:
  // "d" any digit, a single character, a range "1-9", a list "1,7,8,9", "DVX" / "DVY".
  std::string_view formato;
  // States that set no formula keep this one: modulo 11 with weights 2 to 9 from the right,
  // leaving out the last character.
  Formula dv1{"E", 11, 1};
  Formula dv2;
  // The digit used when the computed result is 10; valor11 does the same for 11.
  int valor10 = 0;
  int valor11 = 0;
};

// The state's parameters; some states first pad the IE or look at its value.
Parametros ParametrosDaUF(std::string_view uf, std::string& ie, std::string& msg) {
  Parametros p;
  const std::size_t n = ie.size();
  auto nove = [&p](std::string_view esp) {
    p.tamanho = 9;
    p.formato = esp;
  };
  if (uf == "AC") {
    if (n == 9) {
      nove("0 1 d d d d d d DVX");
    } else {
      p.tamanho = 13;
      p.formato = "0 1 d d d d d d d d d DVX DVY";
      // With 13 characters the check digits are at indexes 12 and 13. Row 2 gives both weight 0,
      // while row 1 weighs index 12, so the second digit also covers the first.
      p.dv1 = {"E", 11, 2};
      p.dv2 = {"E", 11, 1};
    }
  } else if (uf == "AL") {
    nove("2 4 d d d d d d DVX");
    // Multiplying the sum by 10 before the modulo gives the same digit as subtracting: a sum with
    // remainder 5 leads to 50 % 11 = 6, which is 11 - 5.
    p.dv1 = {"BD", 11, 1};
  } else if (uf == "AP") {
    nove("0 3 d d d d d d DVX");
    p.dv1 = {"CE", 11, 1};
    // Text comparison follows numeric order here because the limits and a full registration have
    // nine digits. Below the range the sum gets 5 added and a result of 11 becomes 0; inside it
    // gets 9 and 11 becomes 1; above it nothing is added.
    if (ie >= "030170010" && ie <= "030190229")
      p.valor11 = 1;
    else if (ie >= "030190230")
      p.dv1.letras = "E";
  } else if (uf == "AM" || uf == "ES" || uf == "SC" || uf == "SE") {
    nove("d d d d d d d d DVX");
  } else if (uf == "BA") {
    // Padding must come first, because the modulus depends on the second of the nine digits.
    if (n < 9) ie = util::PreencherAEsquerda(ie, 9, '0');
    nove("d d d d d d d DVY DVX");
    const int modulo = std::string_view("0123458").find(ie[1]) != std::string_view::npos ? 10 : 11;
    // The digits are checked from the end: the last one covers the first seven digits, and the
    // eighth covers those seven plus the last one, through the weight 2 at the end of row 3.
    p.dv1 = {"E", modulo, 2};
    p.dv2 = {"E", modulo, 3};
  } else if (uf == "CE") {
    nove("0 d d d d d d d DVX");
  } else if (uf == "DF") {
    p.tamanho = 13;
    p.formato = "0 7,8 d d d d d d d d d DVX DVY";
    p.dv1 = {"E", 11, 2};
    p.dv2 = {"E", 11, 1};
  } else if (uf == "GO") {
    nove("1,2 d d d d d d d DVX");
    int prefixo = 0;
    // If the text does not start with a digit, prefixo stays 0 and is refused below. The message
    // set there survives even when length and check digit are right.
    std::from_chars(ie.data(), ie.data() + std::min<std::size_t>(2, n), prefixo);
    if (prefixo != 10 && prefixo != 11 && (prefixo < 20 || prefixo > 29))
      msg = "Prefixo IE Inválido 10 ou 11 / 20 a 29";
    if (ie >= "101031050" && ie <= "101199979") p.valor10 = 1;
  } else if (uf == "MA") {
    nove("1 2 d d d d d d DVX");
  } else if (uf == "MT") {
    if (n == 9) ie = util::PreencherAEsquerda(ie, 11, '0');
    p.tamanho = 11;
    p.formato = "d d d d d d d d d d DVX";
  } else if (uf == "MS") {
    nove("2 8 d d d d d d DVX");
  } else if (uf == "MG") {
    p.tamanho = 13;
    p.formato = "d d d d d d d d d d d DVX DVY";
    // Weights of 1 and 2 with the digits of each product added: 9 times 2 counts as 9. The second
    // digit uses plain products and includes the first.
    p.dv1 = {"AE", 10, 10};
    p.dv2 = {"E", 11, 11};
  } else if (uf == "PA") {
    nove("1 5 d d d d d d DVX");
  } else if (uf == "PB") {
    nove("1 6 d d d d d d DVX");
  } else if (uf == "PR") {
    p.tamanho = 10;
    p.formato = "d d d d d d d d DVX DVY";
    p.dv1 = {"E", 11, 9};
    p.dv2 = {"E", 11, 8};
  } else if (uf == "PE") {
    if (n == 14) {
      p.tamanho = 14;
      p.formato = "1 8 1-9 d d d d d d d d d d DVX";
      p.dv1 = {"E", 11, 7};
      // In this 14-character form a result of 11 gives digit 1; the nine-character form keeps 0.
      p.valor11 = 1;
    } else {
      nove("d d d d d d d DVX DVY");
      p.dv1 = {"E", 11, 14};
      p.dv2 = {"E", 11, 7};
    }
  } else if (uf == "PI") {
    nove("1 9 d d d d d d DVX");
  } else if (uf == "RJ") {
    p.tamanho = 8;
    p.formato = "1,7,8,9 d d d d d d DVX";
    p.dv1 = {"E", 11, 8};
  } else if (uf == "RN") {
    if (n == 9) {
      nove("2 0 d d d d d d DVX");
      p.dv1 = {"BD", 11, 1};
    } else {
      p.tamanho = 10;
      p.formato = "2 0 d d d d d d d DVX";
      p.dv1 = {"BD", 11, 11};
    }
  } else if (uf == "RS") {
    p.tamanho = 10;
    p.formato = "d d d d d d d d d DVX";
  } else if (uf == "RO") {
    p.valor11 = 1;
    if (n == 9) {
      nove("1-9 d d d d d d d DVX");
      // Row 4 weighs just the five digits before the check digit, so the first three do not affect
      // it.
      p.dv1 = {"E", 11, 4};
    } else {
      p.tamanho = 14;
      p.formato = "d d d d d d d d d d d d d DVX";
    }
  } else if (uf == "RR") {
    nove("2 4 d d d d d d DVX");
    // The digit is the plain remainder modulo 9, with weights 1 to 8 from the left.
    p.dv1 = {"D", 9, 5};
  } else if (uf == "SP") {
    if (!ie.empty() && ie.front() == 'P') {
      // In this form the check digit is the tenth character and the three after it are not
      // covered. The "P" takes a position but adds nothing to the sum.
      p.tamanho = 13;
      p.formato = "P d d d d d d d d DVX d d d";
      p.dv1 = {"D", 11, 12};
    } else {
      p.tamanho = 12;
      p.formato = "d d d d d d d d DVX d d DVY";
      p.dv1 = {"D", 11, 12};
      p.dv2 = {"D", 11, 13};
    }
  } else if (uf == "TO") {
    if (n == 11) {
      p.tamanho = 11;
      p.formato = "2 9 0,9 1,2,3,9 d d d d d d DVX";
      // Row 6 gives weight 0 to the third and fourth characters, so they are checked by the
      // pattern alone.
      p.dv1 = {"E", 11, 6};
    } else {
      nove("d d d d d d d d DVX");
    }
  }
  return p;
}

bool Confere(std::string_view formato, char c) {
  // Positions left of the registration have no pattern and must hold the filling blank.
  if (formato.empty()) return c == ' ';
  if (formato == "d") return texto::EhDigito(c);
  if (formato == "DVX" || formato == "DVY") return texto::EhDigito(c);
  if (formato.size() == 3 && formato[1] == '-') return c >= formato[0] && c <= formato[2];
  if (formato.find(',') != std::string_view::npos) {
    // Steps of two skip the commas, so a comma in the registration does not match.
    for (std::size_t i = 0; i < formato.size(); i += 2)
      if (formato[i] == c) return true;
    return false;
  }
  return formato.size() == 1 && formato[0] == c;
}

int CalcularDigitoIE(const std::string& campo, const Formula& f, const Parametros& p) {
  const auto& pesos = kLinhasPeso[static_cast<std::size_t>(f.linha - 1)];
  const bool somaAlgarismos = f.letras.find('A') != std::string_view::npos;
  int soma = 0;
  for (int i = 0; i < kCampo; ++i) {
    // Blanks and the letter "P" are skipped; their positions still keep the other digits aligned
    // with the weights.
    if (!texto::EhDigito(campo[i])) continue;
    const int produto = (campo[i] - '0') * pesos[i];
    soma += somaAlgarismos ? produto / 10 + produto % 10 : produto;
  }
  if (!somaAlgarismos) {
    if (f.letras.find('B') != std::string_view::npos)
      soma *= 10;
    else if (f.letras.find('C') != std::string_view::npos)
      soma += p.valor11 * 4 + 5;
  }
  int resultado = soma % f.modulo;
  // For 12345678 with row 1 the sum is 156, the remainder 2 and the digit 11 - 2 = 9, so 123456789
  // passes in a state using the default formula.
  if (f.letras.find('E') != std::string_view::npos) resultado = f.modulo - resultado;
  if (resultado == 10) resultado = p.valor10;
  if (resultado == 11) resultado = p.valor11;
  return resultado;
}

// Steps after the parameters are known: length, positions and check digits. Returns the
// message (empty when valid) and leaves the last computed digit in `digito`.
std::string ConferirIE(const regras::Opcoes& opcoes, std::string& ie, const Parametros& p, std::string& digito) {
  // Padding changes the caller's text. It runs after the state's rules were chosen, so forms
  // selected by length depend on the length as typed.
  if (opcoes.ajustarTamanho && p.tamanho > 0) ie = util::PreencherAEsquerda(ie, p.tamanho, '0');
  const int tamanho = static_cast<int>(ie.size());
  if (tamanho != p.tamanho)
    return "Tamanho inválido: Esperado " + std::to_string(p.tamanho) + " caracteres, mas foram digitados somente " +
           std::to_string(tamanho) + " caracteres.";

  std::string campo = util::PreencherAEsquerda(ie, kCampo, ' ');
  std::array<std::string_view, kCampo> formato{};
  {
    // A nine-character registration starts at index 5. The pattern must hold exactly tamanho
    // marks, or the writes below would run past the array.
    std::size_t posicao = static_cast<std::size_t>(kCampo - p.tamanho);
    std::string_view resto = p.formato;
    while (!resto.empty()) {
      const std::size_t fim = resto.find(' ');
      formato[posicao++] = resto.substr(0, fim);
      resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
    }
  }
  char dvx = 0, dvy = 0;
  for (int i = 0; i < kCampo; ++i) {
    const std::string_view esp = formato[i];
    if (!Confere(esp, campo[i]))
      return "Dígito " + std::to_string(p.tamanho - kCampo + i + 1) + " deveria ser " +
             std::string(esp == "d" ? "0-9" : esp) + " ";
    if (esp == "DVX") dvx = campo[i];
    if (esp == "DVY") dvy = campo[i];
  }

  auto conferir = [&](const Formula& f, char esperado) -> std::string {
    digito = std::to_string(CalcularDigitoIE(campo, f, p));
    if (digito.size() == 1 && digito.front() == esperado) return {};
    std::string msg = "Dígito verificador inválido.";
    if (opcoes.exibeDigitoCorreto) msg += ".. Calculado: " + digito;
    return msg;
  };
  std::string msg = conferir(p.dv1, dvx);
  // The second digit is computed just when the first one matches, so digito names the digit that
  // failed or, on success, the last one checked.
  if (msg.empty() && p.dv2.linha > 0) msg = conferir(p.dv2, dvy);
  return msg;
}

}  // namespace

namespace regras {

// ie must hold at least one character and msg must come in empty, since text already there would
// be reported as a failure. "ISENTO" in capitals is accepted without a state and leaves the
// outputs untouched.
void VerificarInscricaoEstadual(const Opcoes& opcoes, std::string& ie, std::string_view uf, std::string& msg,
                                std::string& digito) {
  if (ie == "ISENTO") return;
  const std::string sigla = util::UpperCase(util::Trim(uf));
  if (sigla.empty()) {
    msg = "Informe a UF no campo Complemento";
    return;
  }
  if (!UFValida(sigla)) {
    msg = "UF inválido: " + sigla;
    return;
  }
  // A leading "P" is let through for any state here; the pattern later refuses it where it does
  // not belong.
  const bool caracteresValidos = (texto::EhDigito(ie.front()) || ie.front() == 'P') &&
                                 (ie.size() == 1 || texto::ApenasDigitos(std::string_view(ie).substr(1)));
  if (!caracteresValidos) {
    msg = "Caracteres inválidos na Inscrição Estadual";
    return;
  }
  const Parametros p = ParametrosDaUF(sigla, ie, msg);
  std::string falha = ConferirIE(opcoes, ie, p, digito);
  // A failure in length, pattern or digit replaces the message recorded while choosing the rules;
  // otherwise that earlier message still makes the registration invalid.
  if (!falha.empty()) msg = std::move(falha);
  if (!msg.empty()) msg = "Insc.Estadual inválida para " + sigla + " " + msg;
}

}  // namespace regras

std::string MascaraInscricaoEstadual(std::string_view IE, std::string_view UF) {
  const std::string uf = util::UpperCase(UF);
  // The length separates the forms of one state: in PE up to 9 characters take the short mask and
  // more take the long one.
  const std::size_t n = util::Utf8Length(IE);
  if (uf == "AC") return "**.***.***/***-**";
  if (uf == "AL" || uf == "AP" || uf == "ES" || uf == "MA" || uf == "PI") return "*********";
  if (uf == "AM" || uf == "GO" || uf == "MS" || uf == "SE") return "**.***.***-*";
  if (uf == "BA") return "*******-**";
  if (uf == "CE" || uf == "PB" || uf == "RR") return "********-*";
  if (uf == "DF") return "***********-**";
  if (uf == "MT") return "**********-*";
  if (uf == "MG") return "***.***.***/****";
  if (uf == "PA") return "**-******-*";
  if (uf == "PR") return "***.*****-**";
  if (uf == "PE") return n > 9 ? "**.*.***.*******-*" : "*******-**";
  if (uf == "RJ") return "**.***.**-*";
  if (uf == "RN") return n > 9 ? "**.*.***.***-*" : "**.***.***-*";
  if (uf == "RS") return "***/*******";
  if (uf == "RO") return n > 13 ? "*************-*" : "***.*****-*";
  if (uf == "SC") return "***.***.***";
  if (uf == "SP") return (n >= 2 && IE.front() == 'P') ? "*-********.*/***" : "***.***.***.***";
  if (uf == "TO") return n == 11 ? "**.**.******-*" : "**.***.***-*";
  // A state without a mask gets one asterisk per character and no punctuation.
  return std::string(n, '*');
}

std::string MascararInscricaoEstadual(std::string_view IE, std::string_view UF) {
  // The exemption word is recognised in any case and with blanks around it, and is returned
  // exactly as given.
  if (util::UpperCase(util::Trim(IE)) == "ISENTO") return std::string(IE);
  std::string limpo;
  for (char c : IE)
    if (texto::EhDigito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) limpo.push_back(c);
  // The mask is chosen by the registration's own characters, so punctuation typed with
  // it does not change the form (a Pernambuco "0321418-40" keeps the nine-digit mask).
  return AplicarMascara(limpo, MascaraInscricaoEstadual(limpo, UF));
}

}  // namespace dfe
