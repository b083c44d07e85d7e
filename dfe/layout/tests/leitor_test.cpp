/*
 * Drives TLeitor over small XML texts and checks what it cuts, converts and refuses. SetArquivo
 * fills level 0, rExtrai at level n cuts an element out of level n-1 and makes it the current
 * group, and the rCampo and rAtributo calls read from that group. Tests about fields alone skip
 * the cutting and put the group in place with SetGrupo. The order of calls matters, since a cut
 * replaces the group and can empty deeper levels. The read hook is shared by all readers, so the
 * test that sets it also takes it away.
 */
#include "dfe/layout/leitor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dfe/layout/pcn_error.h"
#include "testsupport/temp_dir.h"
#include "util/errors.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

TEST(Leitor, ExtraiFindsElementsByExactName) {
  // The start tag's name has to end where the searched name ends, or "det" would find "detExport".
  // When inicio carries an attribute as well, fim gives the bare element name for the end tag. A
  // namespace prefix is part of the name. The cut runs from the start tag to its end tag and
  // leaves out blanks after it.
  const struct {
    const char* xml;
    const char* inicio;
    const char* fim;
    int item;
    const char* esperado;
  } casos[] = {
      {"<NFe><emit><CNPJ>1</CNPJ></emit></NFe>", "emit", "", 1, "<emit><CNPJ>1</CNPJ></emit>"},
      {"<NFe><emit><CNPJ>1</CNPJ></emit></NFe>", "Emit", "", 1, ""},
      {"<a><a>x</a></a>", "a", "", 1, "<a><a>x</a></a>"},
      {"<detExport>1</detExport><det>2</det>", "det", "", 1, "<det>2</det>"},
      {"<ICMSTot>1</ICMSTot><ICMS>2</ICMS>", "ICMS", "", 1, "<ICMS>2</ICMS>"},
      {"<det nItem=\"1\">a</det><det nItem=\"2\">b</det>", "det", "", 2, "<det nItem=\"2\">b</det>"},
      // Occurrences count the elements whose start tag begins with TagInicio.
      {"<det nItem=\"1\">a</det><det nItem=\"2\">b</det>", "det nItem=\"2\"", "det", 1, "<det nItem=\"2\">b</det>"},
      {"<det nItem=\"1\">a</det><det nItem=\"2\">b</det>", "det nItem=\"2\"", "det", 2, ""},
      {"<det\n nItem=\"1\">a</det><det\tnItem=\"2\">b</det>", "det", "", 2, "<det\tnItem=\"2\">b</det>"},
      {"<det nItem=\"1\">a</det><det nItem=\"2\">b</det>", "det", "", 3, ""},
      {"<ns:emit>1</ns:emit>", "emit", "", 1, ""},
      {"<ns:emit>1</ns:emit>", "ns:emit", "", 1, "<ns:emit>1</ns:emit>"},
      {"<ns:emit>1</ns:emit>", "ns", "", 1, ""},  // a prefix is no name
      {"<x/><y>1</y>", "x", "", 1, "<x/>"},
      {"<x a=\"1\"/><x>2</x>", "x", "", 2, "<x>2</x>"},
      {"<x>1", "x", "", 1, ""},  // never closed
      {"<a>\r\n  <b>1</b>\r\n</a>  \r\n", "a", "", 1, "<a>\r\n  <b>1</b>\r\n</a>"},
      {"<a>1</a>", "  a  ", "", 1, "<a>1</a>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.xml << " / " << c.inicio << " / " << c.fim << " #" << c.item);
    TLeitor l;
    l.SetArquivo(c.xml);
    EXPECT_EQ(l.rExtrai(1, c.inicio, c.fim, c.item), c.esperado) << c.xml << " / " << c.inicio;
    // The group follows the result even when nothing is found, so later field reads get nothing
    // instead of data from an earlier cut. Level 0 stays as it was loaded.
    EXPECT_EQ(l.Grupo(), c.esperado);
    EXPECT_EQ(l.Nivel(0), c.xml);
  }
}

// Field reads follow the last cut, not the deepest level: after enderEmit is cut at level 3, UF
// comes from it, and xNome needs emit to be cut again.
TEST(Leitor, NestedLevelsCutFromTheLevelAbove) {
  TLeitor l;
  l.SetArquivo(
      "<NFe><infNFe><emit><xNome>A</xNome><enderEmit><UF>SP</UF></enderEmit></emit>"
      "<dest><xNome>B</xNome></dest></infNFe></NFe>");
  // The cuts below depend on this one, so a failure stops the test here instead of producing a
  // string of misleading mismatches.
  ASSERT_NE(l.rExtrai(1, "infNFe"), "");
  ASSERT_EQ(l.rExtrai(2, "emit"), "<emit><xNome>A</xNome><enderEmit><UF>SP</UF></enderEmit></emit>");
  ASSERT_EQ(l.rExtrai(3, "enderEmit"), "<enderEmit><UF>SP</UF></enderEmit>");
  EXPECT_EQ(l.rCampoStr(T::tcStr, "UF"), "SP");
  l.rExtrai(2, "emit");  // the outer group is cut again from the level above
  EXPECT_EQ(l.rCampoStr(T::tcStr, "xNome"), "A");
  l.rExtrai(2, "dest");
  EXPECT_EQ(l.rCampoStr(T::tcStr, "xNome"), "B");
  // Cutting at levels 2 and 3 must leave level 1 alone; that is what lets dest be cut after emit
  // without going back to infNFe.
  EXPECT_EQ(l.Nivel(1).substr(0, 8), "<infNFe>");
}

// Markup that holds no element (a comment, a processing instruction, a CDATA section) is
// passed over wherever it stands, and an element ends at its own end tag.
TEST(Leitor, ExtraiTakesNoElementFromMarkupThatHoldsNone) {
  // An end tag belongs to the start tag it pairs with, so a nested det is part of the outer one
  // and is not counted as an item: after "1<det>2</det>3" the second item is 4. A self-closed det
  // opens nothing, and so must not make the outer element wait for one more end tag.
  const struct {
    const char* nome;
    const char* xml;
    int item;
    const char* esperado;
  } casos[] = {
      {"an item inside a comment", "<g><!-- <det>0</det> --><det>1</det></g>", 1, "<det>1</det>"},
      {"no phantom item from a comment", "<g><!-- <det>0</det> --><det>1</det></g>", 2, ""},
      {"an end tag inside a comment", "<g><det>1<!-- </det> -->2</det></g>", 1, "<det>1<!-- </det> -->2</det>"},
      {"an item inside a processing instruction", "<g><?pi <det>0</det>?><det>1</det></g>", 1, "<det>1</det>"},
      {"an item inside CDATA", "<g><![CDATA[<det>0</det>]]><det>1</det></g>", 1, "<det>1</det>"},
      {"an end tag inside CDATA", "<g><det><![CDATA[</det>]]>1</det></g>", 1, "<det><![CDATA[</det>]]>1</det>"},
      {"an item nested in an item", "<g><det>1<det>2</det>3</det><det>4</det></g>", 1, "<det>1<det>2</det>3</det>"},
      {"the item after a nested one", "<g><det>1<det>2</det>3</det><det>4</det></g>", 2, "<det>4</det>"},
      {"an empty item nested in an item", "<g><det>1<det/>3</det></g>", 1, "<det>1<det/>3</det>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TLeitor l;
    l.SetArquivo(c.xml);
    l.rExtrai(1, "g");
    EXPECT_EQ(l.rExtrai(2, "det", "", c.item), c.esperado);
  }
}

// A reader asked for items 1, 2, 3 in turn may go on from where it stopped, but that must not show
// in the results. The fresh reader has no earlier position and serves as the reference.
TEST(Leitor, WalkingOccurrencesGivesWhatAFreshReaderGives) {
  const std::string xml =
      "<g><det>1</det><x>a</x><det>2</det><det><det>3</det></det>4</det><det>5</det></g><det>6</det>";
  TLeitor andando;
  andando.SetArquivo(xml);
  andando.rExtrai(1, "g");
  // The group g holds four outer det elements, the third with another inside it. Items 5 to 7 go
  // past the end on purpose: both readers must give the empty text, and the det after g must not
  // be picked up.
  for (int item = 1; item <= 7; ++item) {
    TLeitor novo;
    novo.SetArquivo(xml);
    novo.rExtrai(1, "g");
    EXPECT_EQ(andando.rExtrai(2, "det", "", item), novo.rExtrai(2, "det", "", item)) << item;
  }
  EXPECT_EQ(andando.rExtrai(2, "det", "", 2), "<det>2</det>");  // going back starts over
  andando.SetArquivo("<g><det>A</det><det>B</det></g>");        // a new text starts over
  andando.rExtrai(1, "g");
  EXPECT_EQ(andando.rExtrai(2, "det", "", 2), "<det>B</det>");
  // Here the search is at level 1, straight from the loaded text. Asking for item 3 first leaves a
  // position behind that the next text, of equal length, could wrongly reuse.
  andando.SetArquivo("<det>A</det><det>B</det><det>C</det>");
  EXPECT_EQ(andando.rExtrai(1, "det", "", 3), "<det>C</det>");
  andando.SetArquivo("<det>X</det><det>Y</det><det>Z</det>");  // same length, other text
  EXPECT_EQ(andando.rExtrai(1, "det", "", 3), "<det>Z</det>");
}

TEST(Leitor, AFailedCutEmptiesItsLevelAndTheDeeperOnes) {
  TLeitor l;
  l.SetArquivo("<det><prod><med>1</med></prod></det><det><x>2</x></det>");
  l.rExtrai(1, "det", "", 1);
  l.rExtrai(2, "prod");
  l.rExtrai(3, "med");
  EXPECT_EQ(l.Nivel(3), "<med>1</med>");
  // The second det has no prod, so the cut at level 2 that follows has nothing to find while
  // levels 2 and 3 still come from the first item.
  l.rExtrai(1, "det", "", 2);
  EXPECT_EQ(l.rExtrai(2, "prod"), "");
  EXPECT_EQ(l.Grupo(), "");
  EXPECT_EQ(l.Nivel(2), "");
  EXPECT_EQ(l.Nivel(3), "");
  // Without the clearing, the second item would read the first item's med.
  EXPECT_EQ(l.rExtrai(3, "med"), "");
}

// Levels 1 to 10 can be stored. Levels 0 and 12 raise at once, but 11 raises only when there is
// something to store, so a search below the deepest level that finds nothing ends quietly.
TEST(Leitor, LevelsOutsideTheListRaise) {
  TLeitor l;
  l.SetArquivo("<a>1</a>");
  EXPECT_THROW(l.rExtrai(0, "a"), std::out_of_range);
  EXPECT_THROW(l.rExtrai(12, "a"), std::out_of_range);
  EXPECT_EQ(l.rExtrai(11, "b"), "");  // not found: nothing to store
  // A group includes its own tags, so "a" can be cut from itself again and again. This fills the
  // levels in order, each from the one above, until level 10 can feed the failing cut at 11.
  for (int n = 1; n <= 10; ++n) ASSERT_EQ(l.rExtrai(n, "a"), "<a>1</a>") << n;
  EXPECT_THROW(l.rExtrai(11, "a"), std::out_of_range);  // found, but there is no level 11
  EXPECT_EQ(l.Nivel(10), "<a>1</a>");
}

TEST(Leitor, CampoFindsTheFieldByItsExactName) {
  // The stop tag limits the search: a field is found only if it comes before parada, and a stop
  // tag that is absent sets no limit. Of two equal fields the first wins, blanks around the
  // content are trimmed, and a field that is never closed reads as empty.
  const struct {
    const char* grupo;
    const char* tag;
    const char* parada;
    const char* esperado;
  } casos[] = {
      {"<prod><cProd>123</cProd></prod>", "cProd", "", "123"},
      {"<prod><cProd>123</cProd></prod>", "cprod", "", ""},
      {"<prod><cProd>123</cProd></prod>", "CPROD", "", ""},
      // XML names are case-sensitive: a field written in other letters is another field.
      {"<infProt><CSTAT>100</CSTAT><cStat>539</cStat></infProt>", "cStat", "", "539"},
      {"<emit><xNome lang=\"pt\">ABC</xNome></emit>", "xNome", "", "ABC"},
      {"<emit><xNome/></emit>", "xNome", "", ""},
      {"<emit><xFant>F</xFant></emit>", "xNome", "", ""},
      {"<a><x>  espaços  </x></a>", "x", "", "espaços"},
      {"<a><x>1</x><x>2</x></a>", "x", "", "1"},
      {"<a><x>1</x><stop/><y>2</y></a>", "x", "stop", "1"},
      {"<a><x>1</x><stop>s</stop><y>2</y></a>", "x", "stop", "1"},
      {"<a><stop>s</stop><y>2</y></a>", "y", "stop", ""},
      {"<a><y>2</y></a>", "y", "stop", "2"},
      {"<a><x>1<x></a>", "x", "", ""},
  };
  for (const auto& c : casos) {
    TLeitor l;
    l.SetGrupo(c.grupo);
    EXPECT_EQ(l.rCampoStr(T::tcStr, c.tag, c.parada), c.esperado) << c.grupo << " / " << c.tag;
  }
}

// A field's text is read as XML reads it: markup that holds no element is no field, and
// the text is decoded exactly once whatever mix of text, references, CDATA sections,
// comments and line ends it is written in.
TEST(Leitor, CampoReadsTheFieldsTextAsXmlDoes) {
  // XML turns CRLF and a lone CR into LF before it resolves references, so a written "&#13;"
  // survives as a carriage return while a raw one does not. The comment "<!--> 3 -->" ends at its
  // last "-->", because the opening dashes cannot serve as closing ones too.
  const struct {
    const char* nome;
    const char* grupo;
    const char* tag;
    const char* esperado;
  } casos[] = {
      {"a field commented out before it", "<total><!-- <vNF>0.01</vNF> --><vNF>56.17</vNF></total>", "vNF", "56.17"},
      {"a field inside a processing instruction", "<total><?x <vNF>0.01</vNF>?><vNF>56.17</vNF></total>", "vNF",
       "56.17"},
      {"a field inside another field's CDATA", "<g><a><![CDATA[<nProt>1</nProt>]]></a><nProt>2</nProt></g>", "nProt",
       "2"},
      {"an end tag inside CDATA", "<g><infCpl><![CDATA[a </infCpl> b]]></infCpl></g>", "infCpl", "a </infCpl> b"},
      {"text followed by CDATA", "<g><f>A &amp; B <![CDATA[C &amp; D]]></f></g>", "f", "A & B C &amp; D"},
      {"two CDATA sections", "<g><f><![CDATA[A]]><![CDATA[B]]></f></g>", "f", "AB"},
      {"a comment inside the text", "<g><f>12<!-- <f>3</f> -->45</f></g>", "f", "1245"},
      {"a comment opened by \"<!-->\"", "<g><f>12<!--> 3 -->45</f></g>", "f", "1245"},
      {"a processing instruction inside the text", "<g><f>12<?x 3?>45</f></g>", "f", "1245"},
      {"line ends", "<g><f>a\r\nb\rc\nd</f></g>", "f", "a\nb\nc\nd"},
      {"line ends inside CDATA", "<g><f><![CDATA[a\r\nb]]></f></g>", "f", "a\nb"},
      {"a reference to a carriage return", "<g><f>a&#13;b</f></g>", "f", "a\rb"},
      {"a reference with leading zeros", "<g><f>&#0000000065;&#x0000000042;</f></g>", "f", "AB"},
      {"a field nested in itself", "<g><f>a<f>b</f>c</f></g>", "f", "a<f>b</f>c"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TLeitor l;
    l.SetGrupo(c.grupo);
    EXPECT_EQ(l.rCampoStr(T::tcStr, c.tag), c.esperado);
  }
  // The pieces are joined before the number is read: 1, a comment, 0 and the reference to the
  // character 0 give 100. For tcEsp the comment goes and the CDATA section is unwrapped as well,
  // leaving 3512.
  TLeitor l;
  l.SetGrupo("<g><cStat>1<!-- 9 -->0&#48;</cStat><chNFe>35<!-- x --><![CDATA[12]]></chNFe></g>");
  EXPECT_EQ(l.rCampoInt("cStat"), 100) << "numbers are read from the text";
  EXPECT_EQ(l.rCampoStr(T::tcEsp, "chNFe"), "3512") << "the text as written has no comment either";
}

TEST(Leitor, CampoConvertsByType) {
  TLeitor l;
  // Each call replaces the whole group, so no conversion sees the content of the one before; only
  // settings on the reader carry over.
  const auto ler = [&l](T tipo, const std::string& conteudo) {
    l.SetGrupo("<g><f>" + conteudo + "</f></g>");
    return l.rCampo(tipo, "f");
  };
  // The integer types read the digits and drop the rest, so a sign is lost and "12.7" becomes 127.
  // A value too large for tcInt gives 0, not an error, which is why long numbers need tcInt64.
  EXPECT_EQ(ler(T::tcInt, "-5"), ValorCampo(5));
  EXPECT_EQ(ler(T::tcInt, ""), ValorCampo(0));
  EXPECT_EQ(ler(T::tcInt, "12.7"), ValorCampo(127));
  EXPECT_EQ(ler(T::tcInt, "99999999999"), ValorCampo(0));
  EXPECT_EQ(ler(T::tcInt64, "99999999999"), ValorCampo(std::int64_t{99999999999}));
  // The comma is the decimal sign here and the dot before it only groups thousands. Without a
  // comma, as in the tcDe10 case, the dot is the decimal sign. Text that is no number gives 0.
  EXPECT_EQ(ler(T::tcDe2, "1.234,56"), ValorCampo(1234.56));
  EXPECT_EQ(ler(T::tcDe2, "abc"), ValorCampo(0.0));
  EXPECT_EQ(ler(T::tcDe10, "0.0000000001"), ValorCampo(1e-10));
  // tcEsp keeps entities as written while tcStr decodes them.
  EXPECT_EQ(ler(T::tcEsp, "a &amp; b"), ValorCampo(std::string("a &amp; b")));
  EXPECT_EQ(ler(T::tcStr, "a &amp; b &#xE9;"), ValorCampo(std::string("a & b é")));
  EXPECT_EQ(ler(T::tcStr, "<![CDATA[x&amp;y]]>"), ValorCampo(std::string("x&amp;y")));
  // From here on a decimal is written without its separator and the type tells how many of the
  // last digits are decimals: with tcDe2, 12345 is 123.45. Bad content now raises instead of
  // giving 0. The switch stays on for this reader, so the ordinary decimal checks come before it.
  l.FloatIsIntString = true;
  EXPECT_EQ(ler(T::tcDe2, "12345"), ValorCampo(123.45));
  EXPECT_THROW(ler(T::tcDe2, "12a"), util::ConvertError);
}

TEST(Leitor, DatesAndTimesAreReadAtFixedPositions) {
  const util::DateTime esperado = util::DateTime::Encode(2023, 10, 10, 14, 30, 0);
  // The offset "-03:00" is ignored and the clock time is kept as written. After a day-first date,
  // the time may follow a blank, a T or nothing. Missing or unreadable seconds count as 0. A time
  // alone is placed on 1899-12-30, so it compares equal only to a value on that day, and empty
  // content gives the default DateTime.
  const struct {
    T tipo;
    const char* conteudo;
    util::DateTime valor;
  } casos[] = {
      {T::tcDatHor, "2023-10-10T14:30:00-03:00", esperado},
      {T::tcDatHor, "10/10/2023 14:30:00", esperado},
      {T::tcDatHor, "10/10/2023T14:30:00", esperado},
      {T::tcDatHor, "10/10/202314:30:00", esperado},
      {T::tcDatHor, "2023-10-10T14:30", esperado},
      {T::tcDatHor, "2023-10-10T14:30:xx", esperado},
      {T::tcDat, "2023-10-10", util::DateTime::Encode(2023, 10, 10)},
      {T::tcDatVcto, "10/10/2023", util::DateTime::Encode(2023, 10, 10)},
      {T::tcDatCFe, "20231010", util::DateTime::Encode(2023, 10, 10)},
      {T::tcDatBol, "10102023", util::DateTime::Encode(2023, 10, 10)},
      {T::tcDatHorCFe, "20231010143000", esperado},
      {T::tcHor, "14:30:05", util::DateTime::Encode(1899, 12, 30, 14, 30, 5)},
      {T::tcHorCFe, "143005", util::DateTime::Encode(1899, 12, 30, 14, 30, 5)},
      {T::tcDat, "", util::DateTime()},
      {T::tcDatHor, "", util::DateTime()},
      {T::tcHor, "", util::DateTime()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << "tipo " << static_cast<int>(c.tipo) << " \"" << c.conteudo << '"');
    TLeitor l;
    l.SetGrupo(std::string("<g><f>") + c.conteudo + "</f></g>");
    EXPECT_EQ(l.rCampoDateTime(c.tipo, "f"), c.valor) << c.conteudo;
  }
}

TEST(Leitor, ImpossibleDatesRaiseTheConversionError) {
  // Each text breaks one part: no time after the date, a day February lacks, a letter in the
  // month, an hour past 23. A date with no time raises for tcDatHor, although empty content does
  // not.
  for (const char* conteudo : {"10/10/2023", "2023-02-30T10:00:00", "2023-1a-10T10:00:00", "2023-10-10T25:00:00"}) {
    SCOPED_TRACE(conteudo);
    TLeitor l;
    l.SetGrupo(std::string("<g><f>") + conteudo + "</f></g>");
    EXPECT_THROW(l.rCampo(T::tcDatHor, "f"), util::ConvertError) << conteudo;
    // The exception must leave the group as it was, so a caller that catches it can read the other
    // fields.
    EXPECT_EQ(l.Grupo(), std::string("<g><f>") + conteudo + "</f></g>");
  }
}

TEST(Leitor, UnreadableTypesRaiseEvenForEmptyContent) {
  // These types have no conversion in rCampo, so even an absent field raises. The message then
  // ends in a blank, where the content would stand.
  const struct {
    T tipo;
    const char* grupo;
    const char* mensagem;
  } casos[] = {
      {T::tcBoolStr, "<g></g>", "Tag <F> com conteúdo inválido. "},
      {T::tcBoolStr, "<g><f>true</f></g>", "Tag <F> com conteúdo inválido. true"},
      {T::tcStrOrig, "<g><f>a</f></g>", "Tag <F> com conteúdo inválido. a"},
      {T::tcNumStr, "<g><f>1</f></g>", "Tag <F> com conteúdo inválido. 1"},
      {T::tcDe1, "<g><f>1.5</f></g>", "Tag <F> com conteúdo inválido. 1.5"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    TLeitor l;
    l.SetGrupo(c.grupo);
    try {
      // The tag is given with blanks and in lower case, yet the message shows F: it is trimmed and
      // put in upper case for the text of the error.
      l.rCampo(c.tipo, " f ");
      // Without this line a call that raises nothing would let the test pass.
      ADD_FAILURE() << c.grupo;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(Leitor, CampoCNPJCPFFallsBackToCPF) {
  TLeitor l;
  l.SetGrupo("<dest><CNPJ>12345678000195</CNPJ></dest>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "12345678000195");
  l.SetGrupo("<dest><CPF>11144477735</CPF></dest>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "11144477735");
  // A CNPJ that holds only a blank is trimmed to nothing and counts as absent, so the CPF is read.
  l.SetGrupo("<dest><CNPJ> </CNPJ><CPF>11144477735</CPF></dest>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "11144477735");
}

TEST(Leitor, AtributoFindsQuotedValues) {
  // With an empty tag the first start tag that has the attribute gives the value; with a tag
  // named, the others are passed over, so Id is 2 in infNFe and 1 without it. The name may come
  // with its equals sign. An absent attribute, an empty one and one whose quote never closes all
  // read as the empty text.
  const struct {
    const char* grupo;
    const char* atributo;
    const char* tag;
    const char* esperado;
  } casos[] = {
      {"<infNFe versao=\"4.00\" Id=\"NFe123\">", "Id", "infNFe", "NFe123"},
      {"<infNFe versao=\"4.00\" Id=\"NFe123\">", "Id=", "infNFe", "NFe123"},
      {"<infNFe versao='4.00' Id='NFe123'>", "versao", "infNFe", "4.00"},
      {"<infNFe versao=\"4.00\" Id=\"\">", "Id", "infNFe", ""},
      {"<infNFe versao=\"4.00\">", "Id", "infNFe", ""},
      {"<infNFe versao = \"4.00\">", "versao", "", "4.00"},
      {"<a Id=\"1\"><infNFe Id=\"2\">", "Id", "infNFe", "2"},
      {"<a Id=\"1\"><infNFe Id=\"2\">", "Id", "", "1"},
      {"<obsCont xCampo=\"A &amp; B\">", "xCampo", "", "A & B"},
      {"<a Id=\"1>", "Id", "", ""},
      {"<a>", "", "", ""},
  };
  for (const auto& c : casos) {
    TLeitor l;
    l.SetGrupo(c.grupo);
    EXPECT_EQ(l.rAtributo(c.atributo, c.tag), c.esperado) << c.grupo << " / " << c.atributo;
  }
}

// Attributes are read from start tags only, and their values as XML reads them.
TEST(Leitor, AtributoIsReadFromStartTagsOnly) {
  // An attribute's name must match whole, so xId is not Id, and text inside another value is no
  // attribute. XML turns raw tabs and line ends in a value into blanks, with CRLF giving a single
  // one, but keeps a line feed written as a reference.
  const struct {
    const char* nome;
    const char* grupo;
    const char* atributo;
    const char* tag;
    const char* esperado;
  } casos[] = {
      {"a start tag inside a comment", "<!-- <infNFe Id=\"NFe1\"> --><infNFe versao=\"4.00\" Id=\"NFe2\">", "Id",
       "infNFe", "NFe2"},
      {"attribute-like text in a content", "<a>Id=\"1\"<b Id=\"2\"/></a>", "Id", "", "2"},
      {"attribute-like text in a value", "<a x=\" Id='1'\" Id=\"2\">", "Id", "", "2"},
      {"a name ending in the name", "<a xId=\"1\" Id=\"2\">", "Id", "", "2"},
      {"line ends and tabs in a value", "<a Id=\"x\r\ny\tz\">", "Id", "", "x y z"},
      {"a reference to a line feed in a value", "<a Id=\"x&#10;y\">", "Id", "", "x\ny"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TLeitor l;
    l.SetGrupo(c.grupo);
    EXPECT_EQ(l.rAtributo(c.atributo, c.tag), c.esperado);
  }
}

TEST(Leitor, PosLastAndGroupStack) {
  EXPECT_EQ(TLeitor::PosLast(">", "<a>b</a>"), 8u);
  // Overlapping matches count: in "aaaa" the last "aa" starts at position 3, counted from 1, and 0
  // means none.
  EXPECT_EQ(TLeitor::PosLast("aa", "aaaa"), 3u);
  EXPECT_EQ(TLeitor::PosLast("x", "abc"), 0u);

  TLeitor l;
  l.SetArquivo("<todo/>");
  l.SetGrupo("<a/>");
  // GroupStore keeps "<a/>" while the group is changed. GroupRestore(false) brings it back and
  // leaves it stored, so the next restore finds it again; GroupRestore(true) also drops it. With
  // no stored group left, the whole loaded text becomes the group.
  l.GroupStore();
  l.SetGrupo("<b/>");
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo(), "<a/>");
  l.GroupRestore(true);
  EXPECT_EQ(l.Grupo(), "<a/>");
  l.GroupRestore(true);
  EXPECT_EQ(l.Grupo(), "<todo/>");
}

TEST(Leitor, ReadHookCanTakeOverAField) {
  // The hook gets the tag in upper case and the content already trimmed, " 1 " as "1". Setting
  // tratado makes the reader return resultado; a field left untouched, like h, takes the normal
  // conversion.
  LeitorTratarCampo = [](TpcnTipoCampo, const std::string& tag, const std::string& conteudo, ValorCampo& resultado,
                         bool& tratado) {
    if (tag == "F") {
      resultado = std::string("<" + conteudo + ">");
      tratado = true;
    }
  };
  TLeitor l;
  l.SetGrupo("<g><f> 1 </f><h>2</h></g>");
  EXPECT_EQ(l.rCampoStr(T::tcStr, "f"), "<1>");
  EXPECT_EQ(l.rCampoInt("h"), 2);
  // The hook belongs to no single reader, so leaving it set would change every later test that
  // reads a field named f.
  LeitorTratarCampo = nullptr;
}

TEST(Leitor, CarregarArquivoJoinsLinesWithCRLF) {
  testsupport::TempDir pasta;
  // The UTF-16 bytes are given with their length, 10, because a plain literal would end at its
  // first zero byte. In the last case the declared encoding is believed: C3 A9 is read as two
  // Latin-1 characters, not as one é, and the declaration is rewritten to name the encoding the
  // text now has.
  const struct {
    const char* nome;
    std::string bytes;
    std::string texto;
  } casos[] = {
      {"LF", "<a>\n<b>1</b>\n</a>", "<a>\r\n<b>1</b>\r\n</a>\r\n"},
      {"CRLF", "<a>\r\n</a>\r\n", "<a>\r\n</a>\r\n"},
      {"UTF-8 BOM", "\xEF\xBB\xBF<a>é</a>", "<a>é</a>\r\n"},
      {"UTF-16LE BOM", std::string("\xFF\xFE<\0a\0>\0\xE9\0", 10), "<a>é\r\n"},
      {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ã©</a>\r\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string caminho = pasta.File("nota.xml");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the reader opens it. Opening it also empties the file left by the case before.
    std::ofstream(caminho, std::ios::binary) << c.bytes;
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo(caminho));
    EXPECT_EQ(l.Arquivo(), c.texto);
  }
  TLeitor l;
  EXPECT_THROW(l.CarregarArquivo(pasta.File("falta.xml")), std::runtime_error);
  // Bytes in no encoding the text declares are refused, not guessed.
  std::ofstream(pasta.File("cp1252.xml"), std::ios::binary) << "<a>\xE9</a>";
  // The text declares no encoding, and E9 followed by "<" is not valid UTF-8.
  EXPECT_THROW(l.CarregarArquivo(pasta.File("cp1252.xml")), util::ConvertError);
  // A stream's text is taken as it is: the LF stays and no line end is added, unlike with a file.
  std::istringstream fluxo("<a>\n1</a>");
  EXPECT_TRUE(l.CarregarArquivo(fluxo));
  EXPECT_EQ(l.Arquivo(), "<a>\n1</a>");
}

}  // namespace
}  // namespace pcn
