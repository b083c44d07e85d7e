/*
 * Composes the access key in a fixed buffer, field by field, and closes it with a check digit over
 * what was written before. When the data carry no numeric code, one is drawn repeatedly until it
 * differs from the document number and is not a trivial pattern. The draw comes from a
 * process-wide replaceable function, or from OpenSSL when none is installed. A separate helper
 * groups a key's digits for display.
 */
#include "dfe/base/chave_acesso.h"

#include <openssl/rand.h>

#include <algorithm>

#include "dfe/base/calc_digito.h"
#include "dfe/base/dfe_exception.h"
#include "dfe/base/texto_documento.h"
#include "util/plain_text.h"

namespace dfe {

namespace {

// limite must not be 0, since it is a divisor. With limite 10 the top six 64-bit values are
// redrawn, so each remainder is equally likely.
std::uint64_t SortearComOpenSSL(std::uint64_t limite) {
  // Rejection keeps the draw uniform: values from the incomplete last block are redrawn.
  const std::uint64_t teto = UINT64_MAX - UINT64_MAX % limite;
  std::uint64_t valor = 0;
  do {
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&valor), sizeof valor) != 1)
      throw EZOViDFeException("Falha ao gerar número aleatório");
  } while (valor >= teto);
  return valor % limite;
}

// One shared function object, created at first use. There is no lock, so install a draw before
// other threads generate codes.
SorteioNumerico& Sorteio() {
  static SorteioNumerico sorteio;
  return sorteio;
}

}  // namespace

bool CodigoNumericoTrivial(long long codigo, int digitos) {
  if (digitos < 2 || digitos > 9) return false;
  long long limite = 1;
  for (int i = 0; i < digitos; ++i) limite *= 10;
  if (codigo < 0 || codigo >= limite) return false;
  char texto[9];
  // Leading zeros count as part of the code: 1234567 with 8 digits is compared as "01234567".
  texto::EscreverNumero(texto, codigo, static_cast<std::size_t>(digitos));
  const auto fim = texto + digitos;
  if (std::all_of(texto, fim, [&](char c) { return c == texto[0]; })) return true;
  static constexpr std::string_view kSequencia = "1234567890";
  for (std::size_t inicio = 0; inicio < kSequencia.size(); ++inicio) {
    bool janela = true;
    // The index wraps at the end of the sequence, so starting at "9" gives 90123456 for 8 digits.
    for (int i = 0; i < digitos && janela; ++i)
      janela = texto[i] == kSequencia[(inicio + static_cast<std::size_t>(i)) % kSequencia.size()];
    if (janela) return true;
  }
  return false;
}

void DefinirSorteioNumerico(SorteioNumerico sorteio) { Sorteio() = std::move(sorteio); }

int GerarCodigoNumericoAleatorio(int nNF, int digitos) {
  if (digitos < 2 || digitos > 9)
    throw EZOViDFeException("Quantidade de dígitos inválida para o código numérico: " + std::to_string(digitos));
  std::uint64_t limite = 1;
  for (int i = 0; i < digitos; ++i) limite *= 10;
  limite -= 1;  // the number made of `digitos` nines is the bound
  for (;;) {
    const std::uint64_t sorteado = Sorteio() ? Sorteio()(limite) : SortearComOpenSSL(limite);
    // The second reduction keeps an installed draw within range even if it returns a larger value.
    // With at most 9 digits the result fits an int.
    const long long codigo = static_cast<long long>(sorteado % limite);
    // The loop has no attempt limit, so an installed draw has to reach a permitted code
    // eventually.
    if (codigo != nNF && !CodigoNumericoTrivial(codigo, digitos)) return static_cast<int>(codigo);
  }
}

std::string MontarChaveAcesso(const DadosChaveAcesso& dados) {
  char chave[44];
  char* p = chave;
  auto escrever = [&p](long long numero, std::size_t largura) {
    texto::EscreverNumero(p, numero, largura);
    p += largura;
  };
  const util::DateParts data = dados.dEmi.Decode();
  escrever(dados.cUF, 2);
  escrever(data.year % 100, 2);
  escrever(data.month, 2);

  const std::size_t quantos =
      static_cast<std::size_t>(std::count_if(dados.CNPJCPF.begin(), dados.CNPJCPF.end(), texto::EhDigito));
  // Shorter documents are filled with zeros on the left: the 11 digits of a CPF get 3. Digits
  // beyond the 14th are dropped by the loop below.
  std::fill_n(p, quantos < 14 ? 14 - quantos : 0, '0');
  char* documento = p + (quantos < 14 ? 14 - quantos : 0);
  for (char c : dados.CNPJCPF)
    if (texto::EhDigito(c) && documento < p + 14) *documento++ = c;
  p += 14;

  escrever(dados.modelo, 2);
  escrever(dados.serie, 3);
  escrever(dados.nNF, 9);
  escrever(dados.tpEmis, 1);

  int codigo = dados.cNF == -1 ? 0 : dados.cNF;
  // Decided before negative codes are zeroed, so a code below -1 is written as zeros and not
  // mistaken for a request to draw.
  const bool sortear = codigo == 0;
  if (codigo < -1) codigo = 0;
  if (dados.digitoExtra == -1) {
    if (sortear) codigo = GerarCodigoNumericoAleatorio(dados.nNF, 8);
    escrever(codigo, 8);
  } else {
    // Drawn directly with 7 digits, so the code that lands in the key is itself permitted.
    if (sortear) codigo = GerarCodigoNumericoAleatorio(dados.nNF, 7);
    escrever(dados.digitoExtra, 1);
    escrever(codigo, 7);
  }
  // The fields above fill exactly 43 characters (2+4+14+2+3+9+1+8), and the digit covers all of
  // them, so it must come last.
  const int digito = CalcularDigito({chave, 43}, 2, 9, TZOViCalcDigFormula::frModulo11).DigitoFinal;
  chave[43] = static_cast<char>('0' + digito);
  return std::string(chave, sizeof chave);
}

std::string AgruparChaveAcesso(std::string_view chave) {
  const std::string digitos = util::SomenteDigitos(chave);
  std::string grupos;
  grupos.reserve(digitos.size() + digitos.size() / 4);
  for (std::size_t inicio = 0; inicio < digitos.size(); inicio += 4) {
    if (!grupos.empty()) grupos.push_back(' ');
    // append stops at the end of the text, so the last group may be shorter; 44 digits make 11
    // groups.
    grupos.append(digitos, inicio, 4);
  }
  return grupos;
}

}  // namespace dfe
