/*
 * Checks the lookups between enumeration values and their text codes, in both directions, on small
 * tables made to be awkward: repeated codes, repeated values and a first row that is not ordinal
 * 0. The last test covers the helpers that build such tables at compile time.
 */
#include "dfe/layout/code_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace pcn {
namespace {

enum class Cor : std::uint8_t { azul, verde, vermelho };

// First row not ordinal 0, a repeated value (verde) and a repeated code ("x").
constexpr CodeRow<Cor> kCores[] = {
    {Cor::vermelho, "V"}, {Cor::verde, ""}, {Cor::azul, "x"}, {Cor::verde, "x"}, {Cor::verde, "G"}};

TEST(CodeTable, TextMatchesIgnoringCaseWithoutTrimmingAndTheLastRowWins) {
  struct Caso {
    std::string_view texto;
    Cor valor;
    bool ok;
  } casos[] = {
      {"V", Cor::vermelho, true},   {"v", Cor::vermelho, true},     {"G", Cor::verde, true},
      {"X", Cor::verde, true},      {"", Cor::verde, true},         {" V", Cor::vermelho, false},
      {"V ", Cor::vermelho, false}, {"azul", Cor::vermelho, false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    // Starts as the opposite of the expected flag, so a lookup that never sets it fails the test.
    bool ok = !caso.ok;
    // Failed lookups expect vermelho, the value of the first row, and not azul, the ordinal 0.
    EXPECT_EQ(TextoParaEnumerado<Cor>(ok, caso.texto, kCores), caso.valor);
    EXPECT_EQ(ok, caso.ok);
  }
}

TEST(CodeTable, ValueGivesTheCodeOfItsLastRowOrNothing) {
  // Rows for verde carry an empty code, "x" and "G" in turn; the last one is written.
  EXPECT_EQ(EnumeradoParaTexto(Cor::verde, kCores), "G");
  EXPECT_EQ(EnumeradoParaTexto(Cor::azul, kCores), "x");
  EXPECT_EQ(EnumeradoParaTexto(Cor::vermelho, kCores), "V");
  EXPECT_EQ(EnumeradoParaTexto(static_cast<Cor>(7), kCores), "");
}

TEST(CodeTable, EmptyTextWithoutARowFailsLikeAnyOther) {
  constexpr CodeRow<Cor> semVazio[] = {{Cor::verde, "1"}, {Cor::azul, "2"}};
  bool ok = true;
  EXPECT_EQ(TextoParaEnumerado<Cor>(ok, "", semVazio), Cor::verde);
  EXPECT_FALSE(ok);
}

TEST(CodeTable, BuildsTablesInEnumerationOrderAndFromColumns) {
  constexpr auto emOrdem = InEnumOrderThenNotInformed<Cor>({"A", "B", "C"});
  static_assert(emOrdem.size() == 4);
  EXPECT_EQ(EnumeradoParaTexto(Cor::vermelho, emOrdem), "C");
  bool ok = false;
  // The fourth row pairs the empty code with the value 255, which lies outside the named
  // enumerators.
  EXPECT_EQ(static_cast<int>(TextoParaEnumerado<Cor>(ok, "", emOrdem)), 255);
  EXPECT_TRUE(ok);

  struct Linha {
    Cor valor;
    std::string_view escrita, leitura;
  };
  constexpr Linha linhas[] = {{Cor::azul, "1", "1a"}, {Cor::verde, "1", "1b"}};
  constexpr auto leitura = Coluna(linhas, &Linha::leitura);
  // Both rows write "1", so only the separate reading column can tell them apart.
  EXPECT_EQ(TextoParaEnumerado<Cor>(ok, "1B", leitura), Cor::verde);
  EXPECT_EQ(EnumeradoParaTexto(Cor::verde, Coluna(linhas, &Linha::escrita)), "1");
}

}  // namespace
}  // namespace pcn
