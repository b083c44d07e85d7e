/*
 * Turns raw document, cheque, postal code, plate and phone texts into their printed form. Most of
 * the functions first bring the text to a fixed length, then hand it to AplicarMascara, which
 * fills the mask from its last character backwards. Plates are cut and joined directly, and phone
 * numbers pick their mask by digit count. No state is kept between calls.
 */
#include "dfe/base/mascaras.h"

#include <algorithm>
#include <vector>

#include "dfe/base/texto_documento.h"
#include "util/cp1252.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace dfe {

namespace {

// The code points of a UTF-8 text, each kept as its own bytes.
std::vector<std::string_view> Caracteres(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t inicio = i;
    util::NextCodePoint(s, i);
    out.push_back(s.substr(inicio, i - inicio));
  }
  return out;
}

std::string DigitosNaMascara(std::string_view texto, int tamanho, std::string_view mascara) {
  return AplicarMascara(util::PreencherAEsquerda(util::SomenteDigitos(texto), tamanho, '0'), mascara);
}

}  // namespace

std::string AplicarMascara(std::string_view Texto, std::string_view Mascara) {
  // Named so that it outlives the loop: the views in `texto` and `saida` point into this string.
  const std::string aparado = util::Trim(Texto);
  const std::vector<std::string_view> texto = Caracteres(aparado);
  const std::vector<std::string_view> mascara = Caracteres(Mascara);
  std::vector<std::string_view> saida(mascara.size());
  std::size_t restantes = texto.size();
  // Going right to left puts missing characters at the front, and text longer than the mask loses
  // its leading characters. "1234" in "***-**" gives "012-34".
  for (std::size_t i = mascara.size(); i-- > 0;) {
    if (mascara[i] == "*")
      saida[i] = restantes > 0 ? texto[--restantes] : std::string_view("0");
    else
      saida[i] = mascara[i];
  }
  std::string out;
  for (std::string_view c : saida) out.append(c);
  return out;
}

std::string DesmascararTexto(std::string_view Texto, std::string_view Mascara) {
  const std::string aparado = util::Trim(Texto);
  const std::vector<std::string_view> texto = Caracteres(aparado);
  const std::vector<std::string_view> mascara = Caracteres(Mascara);
  std::string out;
  // Characters beyond the end of the mask are dropped. An unmasked text survives, since its
  // characters differ from the separators: "12345" against "***.**" stays "12345".
  for (std::size_t i = 0; i < std::min(texto.size(), mascara.size()); ++i)
    if (mascara[i] == "*" || texto[i] != mascara[i]) out.append(texto[i]);
  return out;
}

std::string MascararCPF(std::string_view Texto) { return DigitosNaMascara(Texto, 11, "***.***.***-**"); }
std::string MascararCNPJ(std::string_view Texto) { return DigitosNaMascara(Texto, 14, "**.***.***/****-**"); }
std::string MascararCAEPF(std::string_view Texto) { return DigitosNaMascara(Texto, 14, "***.***.***/***-**"); }

std::string MascararCNPJouCPF(std::string_view Texto) {
  const std::string digitos = util::SomenteDigitos(Texto);
  if (digitos.empty()) return {};
  return digitos.size() == 14 ? MascararCNPJ(digitos) : MascararCPF(digitos);
}

std::string MascararNumCheque(std::string_view Texto) {
  // Just trimmed, not reduced to digits, so a letter in the number is printed as it stands.
  return AplicarMascara(util::PreencherAEsquerda(util::Trim(Texto), 7, '0'), "******-*");
}

std::string MascararPIS(std::string_view Texto) {
  return AplicarMascara(util::PreencherAEsquerda(util::Trim(Texto), 11, '0'), "**.*****.***.*");
}

std::string MascararCEP(std::string_view Texto) {
  std::string digitos = util::SomenteDigitos(Texto);
  // Restores lost leading zeros before the five-digit test: "1310" becomes "01310" and then
  // "01310000", while "1310100" skips that branch and becomes "01310100".
  if (digitos.size() < 5) digitos = util::PreencherAEsquerda(digitos, 5, '0');
  if (digitos.size() == 5)
    digitos += "000";
  else
    digitos = util::PreencherAEsquerda(digitos, 8, '0');
  return AplicarMascara(digitos, "*****-***");
}

std::string MascararCEPNumerico(int CEP) { return MascararCEP(std::to_string(CEP)); }

std::string MascararPlaca(std::string_view Texto) {
  const std::string placa = util::UpperCase(util::Trim(Texto));
  // Positions count from 1, so "abc1d23" is printed as "ABC-1D23".
  return util::Utf8Copy(placa, 1, 3) + "-" + util::Utf8Copy(placa, 4, 4);
}

std::string MascararTelefone(std::string_view Fone, std::string_view DDDPadrao) {
  std::string digitos = util::SomenteDigitos(Fone);
  // Must be read before the zeros are erased, because the choice of the 0800 mask below depends on
  // it.
  const bool comecaComZero = !digitos.empty() && digitos.front() == '0';
  if (!digitos.empty()) {
    const std::size_t primeiro = digitos.find_first_not_of('0');
    // A text made of zeros keeps a single "0", which the next test turns into an empty result.
    digitos.erase(0, primeiro == std::string::npos ? digitos.size() - 1 : primeiro);
  }
  if (digitos.empty() || digitos == "0") return {};
  if (digitos.size() <= 9 && !DDDPadrao.empty()) digitos.insert(0, util::Utf8Copy(DDDPadrao, 1, 2));
  if (digitos.size() > 12) {
    // Drops the trunk zero after the country code: "5504133334444" loses the zero at index 2 and
    // becomes "554133334444", printed as "+55(41)3333-4444".
    const std::size_t resto = digitos.find_first_not_of('0', 2);
    digitos.erase(2, (resto == std::string::npos ? digitos.size() : resto) - 2);
  }
  std::string_view mascara;
  switch (digitos.size()) {
    case 9: mascara = "*****-****"; break;
    // "08001234567" arrives here as "8001234567". This mask has eleven places for ten digits, so
    // AplicarMascara supplies the leading zero again: "0800-123-4567". Without the original zero
    // the number is printed with an area code.
    case 10: mascara = comecaComZero && digitos.compare(1, 2, "00") == 0 ? "****-***-****" : "(**)****-****"; break;
    case 11: mascara = "(**)*****-****"; break;
    case 12: mascara = "+**(**)****-****"; break;
    default: mascara = digitos.size() < 9 ? "****-****" : "+**(**)*****-****"; break;
  }
  return AplicarMascara(digitos, mascara);
}

}  // namespace dfe
