// The edge cases of the text routines that the rest of the system leans on, in one table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "util/number_format.h"
#include "util/number_text.h"
#include "util/plain_text.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

// Turns a yes/no answer into text, so that it fits the table's single string column.
std::string Bool(bool b) { return b ? "true" : "false"; }
// Numbers are compared in the form DoubleToText gives them, so "7", "3" and "1.5" in the table
// depend on that routine as well as on TextoParaNumero.
std::string Number(double d) { return util::DoubleToText(d); }

// One row of the table. The call is stored as a function, so the routine runs in the loop at the
// end of the test and not while the table is being built.
struct EdgeCase {
  const char* what;
  std::function<std::string()> actual;
  std::string expected;
};

// At namespace scope, the lambdas of the table can read it without a capture.
const std::string kAB = "<a><b>1</b></a>";

}  // namespace

TEST(TextRoutines, EdgeCases) {
  // Rows whose result is easy to misread: text longer than the width keeps its first characters,
  // so 123456 cut to 5 is 12345; "1º andar" comes out with two blanks, one for the sign and the
  // one that was there; text made only of blanks and breaks keeps its breaks instead of getting
  // ";". An unclosed element gives an empty string both for the content and for the whole element.
  const EdgeCase cases[] = {
      {"fill 123 to 5", [] { return util::PreencherAEsquerda("123", 5, '0'); }, "00123"},
      {"cut 123456 to 5", [] { return util::PreencherAEsquerda("123456", 5, '0'); }, "12345"},
      {"digits of a CNPJ", [] { return util::SomenteDigitos("12.345.678/0001-95"); }, "12345678000195"},
      {"digits of empty", [] { return util::SomenteDigitos(""); }, ""},
      {"fold São João", [] { return util::RemoverAcentos("São João"); }, "Sao Joao"},
      {"tab becomes blank", [] { return util::RemoverAcentos("a\tb"); }, "a b"},
      {"ordinal sign becomes blank", [] { return util::RemoverAcentos("1º andar"); }, "1  andar"},
      {"only blanks and breaks", [] { return util::TrocarQuebraDeLinha(" \r\n \n", ";"); }, " \r\n \n"},
      {"letters give Padrao", [] { return Number(util::TextoParaNumero("abc", 7)); }, "7"},
      {"empty gives Padrao", [] { return Number(util::TextoParaNumero("", 3)); }, "3"},
      {"1.5 reads", [] { return Number(util::TextoParaNumero("1.5", 0)); }, "1.5"},
      {"1,5 reads", [] { return Number(util::TextoParaNumero("1,5", 0)); }, "1.5"},
      {"escape < & '", [] { return util::ConverterEntidadesXML("a<b&c'd", false, true); }, "a&lt;b&amp;c&#39;d"},
      {"unescape Ç ã -", [] { return util::ConverterEntidadesXML("&Ccedil;&atilde;&#45;", true, true); }, "Çã-"},
      {"UTF-8 declaration", [] { return Bool(util::DeclaracaoIndicaUTF8(util::kDeclaracaoUTF8)); }, "true"},
      {"ISO-8859-1 declaration",
       [] { return Bool(util::DeclaracaoIndicaUTF8(R"(<?xml version="1.0" encoding="ISO-8859-1"?><a/>)")); }, "false"},
      {"utf-8 after the 46th character",
       [] { return Bool(util::DeclaracaoIndicaUTF8(R"(<?xml version="1.0" standalone="no" encoding="utf-8"?>)")); },
       "false"},
      {"content of b", [] { return util::ExtrairConteudoTag(kAB, "b", false, false, false); }, "1"},
      {"element b", [] { return util::ExtrairConteudoTag(kAB, "b", true, false, false); }, "<b>1</b>"},
      {"ns2:b without prefix lookup",
       [] { return util::ExtrairConteudoTag("<a><ns2:b>1</ns2:b></a>", "b", false, false, false); }, ""},
      {"ns2:b with prefix lookup",
       [] { return util::ExtrairConteudoTag("<a><ns2:b>1</ns2:b></a>", "b", false, true, false); }, "1"},
      {"b over bc", [] { return util::ExtrairConteudoTag("<a><bc>1</bc></a>", "b", false, false, false); }, ""},
      {"unclosed b, content", [] { return util::ExtrairConteudoTag("<a><b>1</a>", "b", false, false, false); }, ""},
      {"unclosed b, element", [] { return util::ExtrairConteudoTag("<a><b>1</a>", "b", true, false, false); }, ""},
      {"first tag x, b",
       [] {
         // No x is in the text, so the search moves on to b, whose content " 1 " comes back
         // without its outer blanks.
         return util::ExtrairConteudoPrimeiraTag({"x", "b"}, "<a><b> 1 </b></a>", false, false, false);
       },
       "1"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing rows, each by
  // its name.
  for (const auto& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.what;
}
