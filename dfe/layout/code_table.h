#pragma once
// Table-driven conversion between the enumerations of the NF-e layout and the code texts
// the layout writes ("1", "02", "SN"...). A table is an ordered list of rows {value, code}.
// Both directions visit every row, so where a table repeats a code or a value the last
// matching row wins; text to value falls back to the value of the table's first row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/strings.h"

namespace pcn {

template <typename E>
struct CodeRow {
  E valor{};
  std::string_view texto;
};

template <typename E>
using CodeTable = std::span<const CodeRow<E>>;

// Ordinal of the "not informed" value that a few tables hold outside their enumeration.
inline constexpr std::uint8_t kOrdinalNaoInformado = 255;

// The rows of a table whose order is the enumeration's: the i-th code belongs to ordinal i.
template <typename E, std::size_t N>
constexpr std::array<CodeRow<E>, N> InEnumOrder(const std::string_view (&codes)[N]) {
  std::array<CodeRow<E>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = {static_cast<E>(i), codes[i]};
  return rows;
}

// The same, followed by a last row for the "not informed" ordinal, whose code is empty.
template <typename E, std::size_t N>
constexpr std::array<CodeRow<E>, N + 1> InEnumOrderThenNotInformed(const std::string_view (&codes)[N]) {
  std::array<CodeRow<E>, N + 1> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = {static_cast<E>(i), codes[i]};
  rows[N] = {static_cast<E>(kOrdinalNaoInformado), ""};
  return rows;
}

// One text column of a table whose rows carry several texts per value (for example the
// code written and the code read), as the rows of a table of its own.
template <typename Linha, std::size_t N>
constexpr auto Coluna(const Linha (&linhas)[N], std::string_view Linha::*texto) {
  std::array<CodeRow<decltype(Linha::valor)>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = {linhas[i].valor, linhas[i].*texto};
  return rows;
}

// Text to value. Every row is compared with `texto` ignoring letter case and without
// trimming (the empty text is an ordinary key); the last matching row gives the value and
// sets ok. Without a match ok is false and the value is the first row's, which is not
// always the enumeration's first value.
template <typename E>
E TextoParaEnumerado(bool& ok, std::string_view texto, CodeTable<E> tabela) {
  const CodeRow<E>* achada = nullptr;
  for (const CodeRow<E>& linha : tabela) {
    if (util::SameText(texto, linha.texto)) achada = &linha;
  }
  ok = achada != nullptr;
  return ok ? achada->valor : tabela.front().valor;
}

// Value to text: the last row holding `valor` gives its code; a value without a row gives
// the empty text.
template <typename E>
std::string EnumeradoParaTexto(E valor, std::type_identity_t<CodeTable<E>> tabela) {
  std::string_view texto;
  for (const CodeRow<E>& linha : tabela) {
    if (linha.valor == valor) texto = linha.texto;
  }
  return std::string(texto);
}

}  // namespace pcn

// Define a converter over a table in one line: Funcao(valor) -> code text, or
// Funcao(ok, texto) -> value. The declarations, with the documentation, are in the headers.
#define PCN_TEXTO_DO_VALOR(Funcao, Enum, tabela) \
  std::string Funcao(Enum valor) { return EnumeradoParaTexto<Enum>(valor, tabela); }
#define PCN_VALOR_DO_TEXTO(Funcao, Enum, tabela) \
  Enum Funcao(bool& ok, std::string_view texto) { return TextoParaEnumerado<Enum>(ok, texto, tabela); }
