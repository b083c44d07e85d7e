/*
 * Checks how an element, its content, an attribute or a prefixed name is found in XML text,
 * including text that is cut short or not well formed. Most tests are tables: a row gives the
 * text, the tag and the flags, and Check compares the result of ExtrairConteudoTag with the wanted
 * string. The later tests cover the choice among several tags, markup that must be skipped, and
 * the two lookups FindAttribute and FirstPrefixedElement.
 */
#include "util/xml_tag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The three flags stand in the order of the routine's last three parameters: whole element or
// content only, fall back to a prefixed name, ignore case. An empty want covers both an element
// that is not found and one without content, since the routine answers "" for either.
struct Case {
  const char* text;
  const char* tag;
  bool whole;
  bool prefix;
  bool ignoreCase;
  const char* want;
};

// The message spells out the flags because many rows share text and tag and differ in a flag
// alone.
void Check(const Case& c) {
  EXPECT_EQ(util::ExtrairConteudoTag(c.text, c.tag, c.whole, c.prefix, c.ignoreCase), c.want)
      << c.text << " tag " << c.tag << (c.whole ? " whole" : "") << (c.prefix ? " prefix" : "")
      << (c.ignoreCase ? " nocase" : "");
}

}  // namespace

// A name matches only as a whole, and the first match decides even when it is empty: with <b/>
// before <b>1</b> the content is "" and the second b is not tried. A "/" or ">" inside a quoted
// value neither closes the tag nor makes it an empty element. An empty tag name or an empty text
// gives "".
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

// An end tag counts only if the name is complete and a ">" follows, with blanks allowed between
// them: "</b >" ends b, while "</bc>" and a "</b" at the end of the text do not. Without an end
// the result is "", not the rest of the text.
TEST(XmlTag, EndIsTheFirstClosingTagAfterTheStart) {
  // A named string, because the rows keep only pointers into it and it has to outlive the loop.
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

// The plain name is tried first, and only when that fails does the third flag let a prefixed name
// match. The whole element then keeps its prefix in both tags. Ignoring case applies to the plain
// search alone: <ns2:B> is not found for "b" even with the flag set.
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
  // Here x holds only blanks and counts as having no content, so the first call goes on to y and
  // trims the blanks and breaks around its 2. The tag w does not exist and is passed over in the
  // same way. When no tag is left, or the list is empty, the answer is "".
  const std::string text = "<r><x>  </x><y>\n 2 \n</y><z>3</z></r>";
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"x", "y", "z"}, text, false, false, false), "2");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"w", "z"}, text, true, false, false), "<z>3</z>");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({"w", "x"}, text, false, false, false), "");
  EXPECT_EQ(util::ExtrairConteudoPrimeiraTag({}, text, false, false, false), "");
}

// Comments, processing instructions and CDATA sections hold no tag, wherever they stand,
// and an element ends at its own end tag, past the elements of its name nested in it.
TEST(XmlTag, MarkupThatHoldsNoTagIsPassedOver) {
  // In the nested row, <b>1<b>2</b>3</b>, the first end tag belongs to the inner b, so the outer
  // one runs to the second; stopping at the first would give <b>1<b>2</b>. A nested <b/> has no
  // end tag of its own and must not use up the outer one. A comment opened by "<!-->" is not
  // closed by that same ">" but runs on to the next "-->".
  const struct {
    const char* name;
    Case c;
  } cases[] = {
      {"start tag inside a comment", {"<a><!-- <b>0</b> --><b>1</b></a>", "b", false, false, false, "1"}},
      {"start tag inside a comment opened by \"<!-->\"",
       {"<a><!--><b>0</b> --><b>1</b></a>", "b", false, false, false, "1"}},
      {"end tag inside a comment",
       {"<a><b>1<!-- </b> -->2</b></a>", "b", true, false, false, "<b>1<!-- </b> -->2</b>"}},
      {"start tag inside a processing instruction", {"<a><?pi <b>0</b>?><b>1</b></a>", "b", false, false, false, "1"}},
      {"start tag inside CDATA", {"<a><![CDATA[<b>0</b>]]><b>1</b></a>", "b", false, false, false, "1"}},
      {"end tag inside CDATA",
       {"<a><b><![CDATA[x </b> y]]></b></a>", "b", false, false, false, "<![CDATA[x </b> y]]>"}},
      {"declaration with an internal subset",
       {"<!DOCTYPE a [<!ELEMENT b ANY>]><a><b>1</b></a>", "b", false, false, false, "1"}},
      {"nested element of the same name", {"<a><b>1<b>2</b>3</b></a>", "b", true, false, false, "<b>1<b>2</b>3</b>"}},
      {"nested empty element of the same name", {"<a><b>1<b/>3</b></a>", "b", true, false, false, "<b>1<b/>3</b>"}},
      {"nested element of the same name, ignoring case",
       {"<a><B>1<b>2</b>3</B></a>", "b", false, false, true, "1<b>2</b>3"}},
      {"comment, ignoring case", {"<a><!-- <B>0</B> --><B>1</B></a>", "b", false, false, true, "1"}},
      {"prefix from a tag, not from a comment",
       {"<a><!-- <x:b>0</x:b> --><y:b>1</y:b></a>", "b", false, true, false, "1"}},
  };
  for (const auto& row : cases) {
    // Check prints the text and the flags but not the row's name, so the trace adds it.
    SCOPED_TRACE(row.name);
    Check(row.c);
  }
}

TEST(XmlTag, AttributesStandInStartTagsOnly) {
  // Text that looks like an attribute is skipped in comments, contents, end tags and the values of
  // other attributes. A text that begins in the middle of a start tag is read as the rest of that
  // tag, so " x=\"0\" Id=\"1\">" gives 1 and not the 2 of the tag after it.
  const struct {
    const char* name;
    const char* text;
    const char* want;  // the value of the first attribute Id
  } cases[] = {
      {"in a start tag", "<a x=\"0\" Id=\"1\">", "1"},
      {"inside a comment", "<r><!-- <a Id=\"0\"> --><a Id=\"1\"/></r>", "1"},
      {"in a content", "<r>Id=\"0\"<a Id=\"1\"/></r>", "1"},
      {"inside another value", "<a x=\" Id='0'\" Id=\"1\">", "1"},
      {"from inside a start tag", " x=\"0\" Id=\"1\"><a Id=\"2\">", "1"},
      {"in an end tag", "<r></r Id=\"0\"><a/>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view text = c.text;
    const auto found = util::FindAttribute(text, "Id");
    // The result holds a position and a length within the searched text, not a copy of the value,
    // so the value is cut from the same text. No attribute found reads as "".
    EXPECT_EQ(found ? std::string(text.substr(found->valueStart, found->valueLength)) : "", c.want);
  }
}

// The prefixed names in the comment, the CDATA section and the processing instruction do not
// count, and <a> has no prefix, which leaves w:d. The name comes back with its prefix and without
// the "<".
TEST(XmlTag, TheFirstPrefixedElementIsTheFirstTagWrittenWithAPrefix) {
  EXPECT_EQ(util::FirstPrefixedElement("<!-- <x:a/> --><a><![CDATA[<y:b>]]><?p <z:c/>?></a><w:d/>"), "w:d");
}
