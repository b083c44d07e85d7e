#pragma once
// Checks shared by the tests of the layout code converters.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pcn::testing {

// Every enumeration of the code tables has one byte: its values are among these ordinals.
inline constexpr int kOrdinals = 256;

template <typename E>
using ParaTexto = std::string (*)(E);
template <typename E>
using TextoPara = E (*)(bool&, std::string_view);

// Every value below `quantidade` reads back from its own code with ok.
template <typename E>
void ExpectRoundTrip(ParaTexto<E> paraTexto, TextoPara<E> textoPara, std::size_t quantidade) {
  for (std::size_t ordinal = 0; ordinal < quantidade; ++ordinal) {
    const E valor = static_cast<E>(ordinal);
    SCOPED_TRACE("ordinal " + std::to_string(ordinal));
    bool ok = false;
    EXPECT_EQ(textoPara(ok, paraTexto(valor)), valor);
    EXPECT_TRUE(ok);
  }
}

// Every value of the enumeration (any ordinal of its byte) that has a code reads back from
// it with ok.
template <typename E>
void ExpectEveryCodeReadsBack(ParaTexto<E> paraTexto, TextoPara<E> textoPara) {
  static_assert(sizeof(E) == 1, "the ordinals cover enumerations of one byte");
  for (int ordinal = 0; ordinal < kOrdinals; ++ordinal) {
    const E valor = static_cast<E>(ordinal);
    const std::string codigo = paraTexto(valor);
    if (codigo.empty()) continue;
    SCOPED_TRACE("code \"" + codigo + "\"");
    bool ok = false;
    EXPECT_EQ(textoPara(ok, codigo), valor);
    EXPECT_TRUE(ok);
  }
}

// `texto` reads as `esperado` with `okEsperado`.
template <typename E>
void ExpectRead(TextoPara<E> textoPara, std::string_view texto, E esperado, bool okEsperado) {
  SCOPED_TRACE("text \"" + std::string(texto) + "\"");
  bool ok = !okEsperado;
  EXPECT_EQ(textoPara(ok, texto), esperado);
  EXPECT_EQ(ok, okEsperado);
}

}  // namespace pcn::testing
