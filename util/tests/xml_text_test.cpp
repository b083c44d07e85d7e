/*
 * Checks the routines that escape and unescape XML text, handle its declaration and bring its
 * bytes to UTF-8. Two policies for bytes that are not UTF-8 stand side by side:
 * ConverterEntidadesXML and ConverterParaUTF8ComDeclaracao read them as Windows-1252, whereas
 * XmlTextInUtf8 goes by the declaration or byte-order mark and throws ConvertError when the bytes
 * contradict it. Several tests feed one routine's result to its counterpart, or back to itself, to
 * show that nothing is lost or converted twice.
 */
#include "util/xml_text.h"

#include <gtest/gtest.h>

#include <string>

#include "util/errors.h"

// With false as its second argument the routine escapes. It does not look for entities already in
// the text, so escaping twice changes the text twice. The "&" of an entity it has just written is
// not escaped again: "<" gives "&lt;" and not "&amp;lt;".
TEST(XmlText, EscapesTheFiveCharacters) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {{R"(a&b<c>d"e'f)", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
                        {"&amp;", "&amp;amp;"},  // an existing entity is escaped again
                        {"Ação", "Ação"},
                        {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(util::ConverterEntidadesXML(c.text, false, false), c.want) << c.text;
}

// Text produced by a replacement is not read again: "&amp;lt;" becomes "&lt;" and stops there,
// where a second pass would make it "<". Names are matched with their case, and unknown or
// unfinished entities stay as written. In "&&lt;" the first "&" is kept and the second still opens
// an entity.
TEST(XmlText, UnescapesInOnePass) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"&amp;&lt;&gt;&quot;&#39;&#45;&apos;", R"(&<>"'-')"},
      {"&aacute;&Aacute;&acirc;&Acirc;&atilde;&Atilde;&agrave;&Agrave;", "áÁâÂãÃàÀ"},
      {"&eacute;&Eacute;&ecirc;&Ecirc;&iacute;&Iacute;", "éÉêÊíÍ"},
      {"&oacute;&Oacute;&otilde;&Otilde;&ocirc;&Ocirc;", "óÓõÕôÔ"},
      {"&uacute;&Uacute;&uuml;&Uuml;&ccedil;&Ccedil;", "úÚüÜçÇ"},
      {"&amp;lt;", "&lt;"},  // literal "&lt;" in the data stays literal
      {"&amp;amp;", "&amp;"},
      {"a & b", "a & b"},
      {"&nbsp;&unknown;&AMP;", "&nbsp;&unknown;&AMP;"},
      {"&&lt;", "&<"},
      {"&lt", "&lt"},
      {"x&", "x&"},
      {"&ccedil", "&ccedil"},
      {"&#3", "&#3"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::ConverterEntidadesXML(c.text, true, true), c.want) << c.text;
}

TEST(XmlText, EscapingThenUnescapingGivesTheTextBack) {
  // The text already holds entities. Its "&lt;" is escaped to "&amp;lt;" and must come back as
  // "&lt;", which works only because unescaping is a single pass.
  const std::string text = R"(<nfe a="1">&lt; D'Ávila & Cia &amp; "x" > y</nfe>)";
  EXPECT_EQ(util::ConverterEntidadesXML(util::ConverterEntidadesXML(text, false, true), true, true), text);
}

TEST(XmlText, BytesThatAreNotUtf8AreReadAsWindows1252) {
  // Both values of the last argument must give the same result. The byte E3 is ã and 80 is € in
  // Windows-1252, while "São" in valid UTF-8 is left as it is and not converted a second time.
  for (bool ehUtf8 : {true, false}) {
    SCOPED_TRACE(ehUtf8 ? "ehUtf8 true" : "ehUtf8 false");
    EXPECT_EQ(util::ConverterEntidadesXML("Jo\xE3o &amp; \x80", true, ehUtf8), "João & €");
    EXPECT_EQ(util::ConverterEntidadesXML("S\xE3o <b>", false, ehUtf8), "São &lt;b&gt;");
    EXPECT_EQ(util::ConverterEntidadesXML("São", true, ehUtf8), "São");
  }
}

// The five characters of "utf-8" must lie wholly within the first 50 and after the word
// "encoding", in any case. Starting at the 46th they end at the 50th; one quote more moves them to
// 47 through 51, and the answer is false. In the last row the six accented letters take two bytes
// each: "utf-8" ends at character 47 but at byte 53, so counting bytes would miss it.
TEST(XmlText, DeclarationOfUtf8IsLookedForInTheFirst50Characters) {
  struct Case {
    const char* text;
    bool want;
  };
  const Case cases[] = {
      {R"(<?xml version="1.0" encoding="UTF-8"?><a/>)", true},
      {R"(<?xml version='1.0' encoding='utf-8'?>)", true},
      {R"(<?xml version="1.0" standalone="no" encoding=utf-8?>)", true},     // "utf-8" at the 46th
      {R"(<?xml version="1.0" standalone="no" encoding="utf-8"?>)", false},  // at the 47th
      {R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", false},
      {R"(<?xml version="1.0"?><a>utf-8 encoding</a>)", false},  // "utf-8" before "encoding"
      {"<a>utf-8</a>", false},
      {"", false},
      {R"(<?xml version="1.0" encodinG="Utf-8"?>)", true},
      {R"(<?xml versão="1.0" açúcar="ééé" encoding="utf-8"?>)", true},  // counts characters
  };
  for (const auto& c : cases) EXPECT_EQ(util::DeclaracaoIndicaUTF8(c.text), c.want) << c.text;
}

// The iso text has a declaration of its own, yet the UTF-8 one is still put in front of it.
// Decoding removes only that leading one, so the original declaration comes back untouched.
TEST(XmlText, Utf8DeclarationRoundTrip) {
  const std::string iso = R"(<?xml version="1.0" encoding="ISO-8859-1"?><a>São</a>)";
  const std::string texts[] = {"<a>Ação &amp; ü</a>", "", "plain", iso};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const std::string carried = util::ConverterParaUTF8ComDeclaracao(text);
    EXPECT_EQ(carried, std::string(util::kDeclaracaoUTF8) + text);
    EXPECT_EQ(util::DecodificarXMLUTF8(carried), text);
  }
  EXPECT_EQ(util::kDeclaracaoUTF8.size(), 38u);
}

// A text that already declares UTF-8 gets no second declaration. Decoding removes the one it has,
// so for such a text the way out does not restore what went in. The lone byte E7 in the last check
// is read as Windows-1252 and becomes ç.
TEST(XmlText, TextThatDeclaresUtf8IsKeptOnTheWayIn) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><a>ç</a>)";
  EXPECT_EQ(util::ConverterParaUTF8ComDeclaracao(xml), xml);
  EXPECT_EQ(util::DecodificarXMLUTF8(xml), "<a>ç</a>");
  EXPECT_EQ(util::DecodificarXMLUTF8("<a>ç</a>"), "<a>ç</a>");
  EXPECT_EQ(util::ConverterParaUTF8ComDeclaracao("<a>\xE7</a>"), std::string(util::kDeclaracaoUTF8) + "<a>ç</a>");
}

// A declaration here is whatever runs from "<?" to the next "?>", wherever it stands in the text.
TEST(XmlText, FindsRemovesAndAddsDeclarations) {
  const std::string decl = R"(<?xml version="1.0"?>)";
  EXPECT_EQ(util::LocalizarDeclaracaoXML("x" + decl + "<a/>"), decl);
  EXPECT_EQ(util::LocalizarDeclaracaoXML("<a/>"), "");
  EXPECT_EQ(util::LocalizarDeclaracaoXML("<?xml no end"), "");
  // The "?>" at the start comes before any "<?" and so closes nothing; the search for the end
  // begins after the opening.
  EXPECT_EQ(util::LocalizarDeclaracaoXML("?><?a?>"), "<?a?>");

  const std::string twice = decl + "<a>" + decl + "</a>";
  // The flag chooses between removing the first declaration only and removing all of them.
  EXPECT_EQ(util::RetirarDeclaracaoXML(twice, false), "<a>" + decl + "</a>");
  EXPECT_EQ(util::RetirarDeclaracaoXML(twice, true), "<a></a>");
  EXPECT_EQ(util::RetirarDeclaracaoXML("<a/>", true), "<a/>");

  EXPECT_EQ(util::AcrescentarDeclaracaoXML("<a/>", decl), decl + "<a/>");
  // A text that has a declaration keeps it and the one offered is ignored. In the next two checks
  // the offered string lacks the "<?" or the "?>", so nothing is added.
  EXPECT_EQ(util::AcrescentarDeclaracaoXML(decl + "<a/>", util::kDeclaracaoUTF8), decl + "<a/>");
  EXPECT_EQ(util::AcrescentarDeclaracaoXML("<a/>", "<xml?>"), "<a/>");
  EXPECT_EQ(util::AcrescentarDeclaracaoXML("<a/>", "<?xml"), "<a/>");
}

// A document's bytes become UTF-8 by what they say of themselves, once.
TEST(XmlText, DeclaredEncodingsAreConvertedToUtf8) {
  // The two texts differ in the declared name as well as in the accents: conversion also rewrites
  // the declaration, so that it matches the new bytes.
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Servi\xE7o em Opera\xE7\xE3o</a>";
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Serviço em Operação</a>";
  struct Case {
    const char* name;
    std::string bytes;
    std::string want;
  };
  // The declaration outranks the look of the bytes: C3 A9 under iso-8859-1 becomes "Ã©", although
  // it would be a valid é in UTF-8. The byte 80 is a control character in ISO-8859-1 but € in
  // Windows-1252. US-ASCII text is already valid UTF-8 and keeps its declaration. Byte-order marks
  // are dropped. The UTF-16 strings give their length because the zero bytes in them would
  // otherwise end the text early.
  const Case cases[] = {
      {"ISO-8859-1", latin1, utf8},
      {"ISO-8859-1 in apostrophes and small letters", "<?xml version='1.0' encoding = 'iso-8859-1'?><a>\xC3\xA9</a>",
       "<?xml version='1.0' encoding = 'UTF-8'?><a>Ã©</a>"},  // Latin-1 bytes that look like UTF-8
      {"ISO-8859-1 control range", "<?xml version=\"1.0\" encoding=\"latin1\"?><a>\x80</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC2\x80</a>"},
      {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>€</a>"},
      {"UTF-8", utf8, utf8},
      {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>P&#195;O</a>",
       "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>P&#195;O</a>"},
      {"no declaration, UTF-8", "<a>é</a>", "<a>é</a>"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF<a>é</a>", "<a>é</a>"},
      {"UTF-16LE byte-order mark", std::string("\xFF\xFE<\0a\0>\0\xE9\0", 10), "<a>é"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::XmlTextInUtf8(c.bytes), c.want) << c.name;
  // The second call sees a UTF-8 declaration and changes nothing. Had the first left ISO-8859-1 in
  // place, ç would now turn into "Ã§".
  EXPECT_EQ(util::XmlTextInUtf8(util::XmlTextInUtf8(latin1)), utf8);
  // Input that is refused, not guessed at. The UTF-16 row of 7 bytes has 5 after the mark, an odd
  // number; in the row of 12, the surrogate D800 is followed by "<" and not by its second half.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } refused[] = {
      {"an encoding it cannot convert", "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><a/>",
       "Codificação de XML não suportada: EBCDIC-US"},
      {"a UTF-8 byte-order mark and another encoding declared",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><a>\xC3\xA7</a>",
       "Codificação de XML ISO-8859-5 contrária à marca de ordem dos bytes"},
      {"Windows-1252 bytes without a declaration", "<a>\xE9</a>",
       "XML com bytes que não são UTF-8 válido sem declarar outra codificação"},
      {"Windows-1252 bytes under a UTF-8 declaration",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Servi\xE7o \x80</a>",
       "XML com bytes que não são UTF-8 válido sem declarar outra codificação"},
      {"Windows-1252 bytes after a UTF-8 byte-order mark", "\xEF\xBB\xBF<a>\x93x\x94</a>",
       "XML com bytes que não são UTF-8 válido sem declarar outra codificação"},
      {"UTF-8 accents under a US-ASCII declaration", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>P\xC3\x83O</a>",
       "XML declarado US-ASCII com bytes fora do ASCII"},
      {"a byte Windows-1252 leaves undefined", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80\x9D</a>",
       "XML declarado Windows-1252 com um byte que a codificação não define"},
      {"UTF-16 cut in the middle of a character", std::string("\xFF\xFE<\0a\0/", 7),
       "XML em UTF-16 com um número ímpar de bytes"},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xD8<\0", 12),
       "XML em UTF-16 com um substituto (surrogate) sem par"},
  };
  for (const auto& c : refused) {
    try {
      util::XmlTextInUtf8(c.bytes);
      // Reached only when nothing was thrown; without it, a text wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.name;
    } catch (const util::ConvertError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}
