/*
 * Pins the layout text helpers by exact input and output. The larger tests walk a table of cases
 * whose fields hold the options and the expected result. PrepararTextoXML and RestaurarTextoXML
 * are checked apart and then as a pair, because prepared text has to read back as it was.
 * ReadyForXml is held against PrepararTextoXML itself, so the two must be changed together.
 */
#include "dfe/layout/layout_text.h"

#include <gtest/gtest.h>

#include "dfe/layout/field_value.h"

namespace pcn {
namespace {

TEST(LayoutText, FormatarDataHoraISODropsMilliseconds) {
  // The 999 milliseconds are cut, not rounded: the second stays 03 instead of becoming 04.
  EXPECT_EQ(FormatarDataHoraISO(util::DateTime::Encode(2023, 10, 9, 8, 5, 3, 999)), "2023-10-09T08:05:03");
  EXPECT_EQ(FormatarDataHoraISO(util::DateTime::Encode(2024, 2, 29, 23, 59, 59)), "2024-02-29T23:59:59");
}

// The result has exactly the width asked for. A short number gets zeros on the left, while a long
// one loses its leading digits without an error, so 123456 at width 4 gives 3456; the caller has
// to choose a width that fits.
TEST(LayoutText, InteiroComZerosKeepsTheLastCharacters) {
  EXPECT_EQ(InteiroComZeros(123, 5), "00123");
  EXPECT_EQ(InteiroComZeros(123456, 4), "3456");
  EXPECT_EQ(InteiroComZeros(7, 2), "07");
  EXPECT_EQ(InteiroComZeros(123, 2), "23");
  EXPECT_EQ(InteiroComZeros(123, 0), "");
}

// One sign or blank is enough to fail, and the empty text fails too, although it holds no wrong
// character.
TEST(LayoutText, TextoNumericoNeedsOnlyDigits) {
  EXPECT_TRUE(TextoNumerico("0123"));
  EXPECT_FALSE(TextoNumerico(""));
  EXPECT_FALSE(TextoNumerico("12a4"));
  EXPECT_FALSE(TextoNumerico(" 12"));
  EXPECT_FALSE(TextoNumerico("-1"));
}

TEST(LayoutText, EscolherVariantPicksByCondition) {
  EXPECT_EQ(EscolherVariant(true, ValorCampo(std::string("a")), ValorCampo(2)), ValorCampo(std::string("a")));
  EXPECT_EQ(EscolherVariant(false, ValorCampo(std::string("a")), ValorCampo(2)), ValorCampo(2));
}

TEST(LayoutText, PrepararTextoXMLRunsItsStepsInOrder) {
  // The ends are trimmed whatever the options say; espacos only decides whether inner runs of
  // blanks collapse. With quebras, a CRLF counts as one break and gives one separator, not two.
  // Markup characters are escaped with every option off.
  const struct {
    bool espacos, acentos, quebras;
    const char* quebra;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {true, false, false, "", "  a   b  ", "a b"},
      {false, false, false, "", "  a   b  ", "a   b"},
      {true, true, false, "", "São João", "Sao Joao"},
      {false, false, false, "", "São João", "São João"},
      {false, false, false, "", "A & B", "A &amp; B"},
      {false, false, false, "", "<a href=\"x\">'</a>", "&lt;a href=&quot;x&quot;&gt;&#39;&lt;/a&gt;"},
      {false, false, true, ";", "linha 1\r\nlinha 2\nlinha 3", "linha 1;linha 2;linha 3"},
      {false, false, true, "", "A\r\nB", "AB"},
      {false, false, false, "", "\t texto \r\n", "texto"},
      {false, false, false, "", "€ ő", "€ ő"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(PrepararTextoXML(c.espacos, c.texto, c.acentos, c.quebras, c.quebra), c.esperado)
        << c.texto << (c.espacos ? " espacos" : "") << (c.acentos ? " acentos" : "") << (c.quebras ? " quebras" : "");
}

// The writer skips the preparation of texts it would give back as they are; every text found
// ready must come back unchanged from each combination of the preparation's options.
TEST(LayoutText, ReadyForXmlOnlyForTextsThePreparationKeeps) {
  // A text with a character the preparation could escape, trim or replace is not ready, even if
  // the options at hand would leave it alone: "PÃO" changes only when accents are removed.
  const struct {
    const char* texto;
    bool semJuntarBrancos;  // ready when runs of blanks are kept
    bool juntandoBrancos;   // ready when runs of blanks are collapsed
  } casos[] = {
      {"", true, true},
      {"REFRIGERANTE 2L", true, true},
      {"8.5000000000", true, true},
      {"A  B", true, false},
      {" A", false, false},
      {"A ", false, false},
      {"A\tB", false, false},
      {"A\nB", false, false},
      {"A & B", false, false},
      {"<A>", false, false},
      {"TV 32\"", false, false},
      {"D'AGUA", false, false},
      {"PÃO", false, false},
      {"A\x7f", false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(ReadyForXml(c.texto, false), c.semJuntarBrancos);
    EXPECT_EQ(ReadyForXml(c.texto, true), c.juntandoBrancos);
    for (const bool espacos : {false, true}) {
      // "A  B" is compared with espacos false alone, since collapsing would turn it into "A B".
      if (!ReadyForXml(c.texto, espacos)) continue;
      for (const bool acentos : {false, true})
        for (const bool quebras : {false, true})
          EXPECT_EQ(PrepararTextoXML(espacos, c.texto, acentos, quebras, ";"), c.texto);
    }
  }
}

TEST(LayoutText, RestaurarTextoXMLDecodesEachEntityOnce) {
  // References that cannot be read as a number or a known name stay as typed, and a hexadecimal
  // one may end with the text instead of a semicolon. Inside a CDATA section nothing is decoded,
  // and only the first "]]>" closes it.
  const struct {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"A &amp; B", "A & B"},
      {"&lt;b&gt; &quot;x&quot; &#39;y&#39;", "<b> \"x\" 'y'"},
      // A literal "&lt;" typed by a user is written as "&amp;lt;" and must read back as typed.
      {"&amp;lt;", "&lt;"},
      {"&#x41;&#x42;", "AB"},
      {"caf&#xE9;", "café"},
      {"caf&#233;", "café"},
      {"&#x20AC; &#x1F600;", "€ 😀"},
      {"&#xZZ;x", "ZZx"},
      {"fim &#x41", "fim A"},
      {"&#12a; & &unknown;", "&#12a; & &unknown;"},
      {"<![CDATA[x&amp;y]]>", "x&amp;y"},
      {"  <![CDATA[ a ]]> ]]> ", "a  ]]>"},
      {"  texto  ", "texto"},
  };
  for (const auto& c : casos) EXPECT_EQ(RestaurarTextoXML(c.texto), c.esperado) << c.texto;
}

// The text "&lt;" is the telling case: it is written as "&amp;lt;", and a second decoding pass
// would turn it into "<".
TEST(LayoutText, PreparedTextReadsBackAsWritten) {
  for (const char* texto : {"A & B", "&lt;", "x < y > z", "\"aspas\" e 'apóstrofo'", "&amp;"})
    EXPECT_EQ(RestaurarTextoXML(PrepararTextoXML(false, texto, false, false, "")), texto) << texto;
}

TEST(LayoutText, TagNaListaMatchesOnlyTagBeginningsOfClosedItems) {
  // An item matches when the tag starts with it, so "infNFe versao" accepts any version number
  // after it. Empty items must match nothing, or "||" would accept every tag.
  const struct {
    const char* tag;
    const char* lista;
    bool esperado;
  } casos[] = {
      {"infNFe versao=\"4.00\"", "|?xml version|NFe xmlns|infNFe versao|", true},
      {"obsCont xCampo=\"a\"", "|NFe xmlns|obsCont|", true},
      {"NFe xmlns=\"x\"", "|NFe xmlns|obsCont|", true},
      {"obsCont", "|NFe xmlns|obsCont", false},  // last item without its closing "|"
      {"xobsCont", "|obsCont|", false},
      {"/obsCont", "|obsCont|", false},
      {"ide", "", false},
      {"ide", "||", false},
      {"ide", "|", false},
  };
  for (const auto& c : casos) EXPECT_EQ(TagNaLista(c.tag, c.lista), c.esperado) << c.tag << " in " << c.lista;
}

// Positions count from 1 and 0 means not found. The start is inclusive, and the result counts from
// the beginning of the whole text: starting at 4 finds 7, not 4.
TEST(LayoutText, PosAPartirDeSearchesFromTheStart) {
  EXPECT_EQ(PosAPartirDe("ab", "xxabxxab", 1), 3u);
  EXPECT_EQ(PosAPartirDe("ab", "xxabxxab", 3), 3u);
  EXPECT_EQ(PosAPartirDe("ab", "xxabxxab", 4), 7u);
  EXPECT_EQ(PosAPartirDe("ab", "xxabxxab", 8), 0u);
  EXPECT_EQ(PosAPartirDe("AB", "xxabxxab", 1), 0u);
  EXPECT_EQ(PosAPartirDe("", "xxab", 1), 0u);
  EXPECT_EQ(PosAPartirDe("ab", "xxab", 99), 0u);
}

}  // namespace
}  // namespace pcn
