#include "util/xml_tag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* text;
  const char* tag;
  bool whole;
  bool prefix;
  bool ignoreCase;
  const char* want;
};

void Check(const Case& c) {
  EXPECT_EQ(util::ExtrairConteudoTag(c.text, c.tag, c.whole, c.prefix, c.ignoreCase), c.want)
      << c.text << " tag " << c.tag << (c.whole ? " whole" : "") << (c.prefix ? " prefix" : "")
      << (c.ignoreCase ? " nocase" : "");
}

}  // namespace

TEST(XmlTag, FindsTheStartTagByItsWholeName) {
  const Case cases[] = {
      {"<a><b>1</b></a>", "b", false, false, false, "1"},
      {"<a><b x=\"2\">1</b></a>", "b", false, false, false, "1"},
      {"<a><b x=\"2\">1</b></a>", "b", true, false, false, "<b x=\"2\">1</b>"},
      {"<a><bc>0</bc><b>1</b></a>", "b", false, false, false, "1"},  // a longer name is passed over
      {"<a><b/><b>1</b></a>", "b", false, false, false, ""},         // the first b is empty
      {"<a><b/><b>1</b></a>", "b", true, false, false, "<b/>"},
      {"<a><b x=\"/\"/><b>1</b></a>", "b", true, false, false, "<b x=\"/\"/>"},
      {"<a><b x=\"a>b\">1</b></a>", "b", false, false, false, "1"},  // a ">" inside a value
      {"<a><b>1<c>2</c></b></a>", "b", false, false, false, "1<c>2</c>"},
      {"<a><b></b></a>", "b", false, false, false, ""},
      {"<a><b>1</b><b>2</b></a>", "b", false, false, false, "1"},
      {"<a><B>1</B></a>", "b", false, false, false, ""},
      {"<a><B>1</B></a>", "b", false, false, true, "1"},
      {"<a><Ç>ação</Ç></a>", "ç", false, false, true, "ação"},  // Latin-1 letters ignore case too
      {"<a><b>1</b></a>", "", false, true, false, ""},
      {"", "b", true, true, true, ""},
  };
  for (const auto& c : cases) Check(c);
}

TEST(XmlTag, EndIsTheFirstClosingTagAfterTheStart) {
  const std::string nfe = R"(<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="1">x</infNFe></NFe>)";
  const Case cases[] = {
      // A sibling whose name begins with the tag closes before the element: its end is not ours.
      {"<a><bc>1</bc><b>2</b></a>", "b", true, false, false, "<b>2</b>"},
      {"<a><b>2</b><bc>1</bc></a>", "b", true, false, false, "<b>2</b>"},
      // A start tag whose name ends its line is a start tag like any other.
      {"<a><b\n>0</b><b>1</b></a>", "b", true, false, false, "<b\n>0</b>"},
      {"<a><b\r\n x=\"1\">0</b><b>1</b></a>", "b", false, false, false, "0"},
      // The namespace URI ends in "/nfe", which is no closing tag.
      {nfe.c_str(), "NFe", true, false, true, nfe.c_str()},
      {nfe.c_str(), "NFe", false, false, true, R"(<infNFe Id="1">x</infNFe>)"},
      {"<a><b>1</b ></a>", "b", true, false, false, "<b>1</b >"},
      {"<a><b>1</bc></a>", "b", true, false, false, ""},
      {"<a><b>1</b", "b", true, false, false, ""},
  };
  for (const auto& c : cases) Check(c);
}

TEST(XmlTag, FallsBackToTheNamespacePrefixOfTheText) {
  const char* soap =
      R"(<env:Body><ns2:retConsStatServ versao="4.00"><ns2:cStat>107</ns2:cStat></ns2:retConsStatServ></env:Body>)";
  const Case cases[] = {
      {"<a><ns2:b>1</ns2:b></a>", "b", false, true, false, "1"},
      {"<a><ns2:b>1</ns2:b></a>", "b", true, true, false, "<ns2:b>1</ns2:b>"},
      {"<a><ns2:b>1</ns2:b></a>", "b", false, false, false, ""},
      {soap, "cStat", false, true, false, "107"},
      {soap, "retConsStatServ", false, true, true, "<ns2:cStat>107</ns2:cStat>"},
      {"<a><ns2:B>1</ns2:B></a>", "b", false, true, true, ""},  // the prefix lookup keeps case
      {":b>1</b>", "b", false, true, false, ""},                // ":b" at the first position
      {"<a><ns2:bc>1</ns2:bc></a>", "b", false, true, false, ""},
      {"<a>x:b</a><b>1</b>", "b", false, true, false, "1"},  // found without the prefix
  };
  for (const auto& c : cases) Check(c);
}

TEST(XmlTag, FirstTagWithContentWins) {
  const std::string text = "<r><x>  </x><y>\n 2 \n</y><z>3</z></r>";
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"x", "y", "z"}, text, false, false, false), "2");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"w", "z"}, text, true, false, false), "<z>3</z>");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"w", "x"}, text, false, false, false), "");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({}, text, false, false, false), "");
}
