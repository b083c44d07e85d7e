/*
 * Pins the writer that turns typed values into XML elements, alerts and TXT records. A call to
 * wCampo formats one value, checks it against its length limits and appends to the output, while
 * wGrupo opens and closes groups and keeps the tag path and indentation level in step. Output and
 * alerts pile up in the generator object, so the tests use a new one wherever they need a clean
 * start. Bad content mostly does not stop the writing: it leaves an alert, and the tests compare
 * both results.
 */
#include "dfe/layout/gerador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_dir.h"
#include "util/errors.h"
#include "util/files.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using Alertas = std::vector<std::string>;

// One character over the limit of 60 used by the text cases. This constant and the next must stay
// above the case table, because namespace-scope objects of one source file are initialised in
// order of definition.
const std::string kSessentaEUm(61, 'x');
// Day, hour, minute and second have one digit to make missing zero padding visible, and day and
// month differ so that a swap shows.
const util::DateTime kData = util::DateTime::Encode(2023, 10, 9, 8, 5, 3);

// One row of the field table: the arguments of a single wCampo call and the exact output and
// alerts it must leave. An unreadable number or boolean still writes a default, for example "abc"
// as an integer with minimum 8 gives 00000000 plus an alert.
struct CasoCampo {
  // Also becomes the name of the generated test, so it must be unique even after spaces and
  // hyphens turn into underscores.
  const char* nome;
  T tipo;
  // The limits count characters, and for decimals they leave out the separator: 1234567890123.45
  // has 15 digits and fits 15, and 1.5 with minimum 6 is padded to 0001.50. An occurrence count of
  // 1 makes the field mandatory, 0 omits it when empty or zero, and -1 suppresses it even with a
  // value.
  std::int16_t min, max, ocorrencias;
  // The C++ type of the value matters as much as the field type. Currency 1.005 is exact and
  // rounds to 1.01, whereas the nearest double lies just below 1.005. A true passed to a decimal
  // field is refused, not taken as 1.
  ValorCampo valor;
  // Empty when the field is left out. A time field counts midnight as empty, so an optional one
  // disappears at 00:00:00.
  std::string xml;
  // Independent of the XML: an optional unreadable decimal writes no element yet still raises its
  // alert, and so does an optional empty tcEsp field.
  Alertas alertas;
};

// Each case writes one field "x" with the alert template "%MSG%".
const CasoCampo kCasos[] = {
    {"texto obrigatorio vazio", T::tcStr, 1, 60, 1, std::string(), "<x/>", {"Nenhum valor informado"}},
    {"texto opcional vazio", T::tcStr, 1, 60, 0, std::string(), "", {}},
    {"texto sem valor", T::tcStr, 1, 60, 1, std::monostate(), "<x/>", {"Nenhum valor informado"}},
    {"texto obrigatorio sem minimo", T::tcStr, 0, 60, 1, std::string(), "<x/>", {}},
    {"texto curto", T::tcStr, 2, 60, 1, std::string("A"), "<x>A</x>", {"Tamanho menor que o mínimo permitido [A]"}},
    {"texto longo",
     T::tcStr,
     1,
     60,
     1,
     kSessentaEUm,
     "<x>" + kSessentaEUm + "</x>",
     {"Tamanho maior que o máximo permitido [" + kSessentaEUm + "]"}},
    {"comprimento em caracteres", T::tcStr, 3, 3, 1, std::string("ção"), "<x>cao</x>", {}},
    {"texto aparado e espacos unidos", T::tcStr, 1, 60, 1, std::string("  a   b  "), "<x>a b</x>", {}},
    {"texto escapado", T::tcStr, 1, 60, 1, std::string("A & B <c>"), "<x>A &amp; B &lt;c&gt;</x>", {}},
    {"texto original", T::tcStrOrig, 4, 4, 1, std::string(" ab "), "<x>ab</x>", {}},
    {"inteiro como texto", T::tcStr, 1, 60, 1, 42, "<x>42</x>", {}},
    {"digitos preenchidos", T::tcNumStr, 4, 4, 1, std::string("12"), "<x>0012</x>", {}},
    {"digitos vazios", T::tcNumStr, 4, 4, 1, std::string(""), "<x/>", {"Nenhum valor informado"}},
    {"inteiro com zeros", T::tcInt, 3, 3, 1, 7, "<x>007</x>", {}},
    {"inteiro de texto", T::tcInt, 1, 3, 1, std::string("12"), "<x>12</x>", {}},
    {"inteiro ilegivel", T::tcInt, 8, 8, 1, std::string("abc"), "<x>00000000</x>", {"Conteúdo inválido [abc]"}},
    {"inteiro de texto com sinal e brancos", T::tcInt, 1, 3, 1, std::string(" +12 "), "<x>12</x>", {}},
    {"inteiro negativo de texto", T::tcInt, 1, 3, 1, std::string("-12"), "<x>-12</x>", {}},
    {"inteiro de texto com dois sinais",
     T::tcInt,
     1,
     3,
     1,
     std::string("+-1"),
     "<x>0</x>",
     {"Conteúdo inválido [+-1]"}},
    {"inteiro de texto so com sinal", T::tcInt, 1, 3, 1, std::string("-"), "<x>0</x>", {"Conteúdo inválido [-]"}},
    {"menor inteiro de 64 bits de texto",
     T::tcInt64,
     1,
     20,
     1,
     std::string("-9223372036854775808"),
     "<x>-9223372036854775808</x>",
     {}},
    {"inteiro de texto alem de 64 bits",
     T::tcInt64,
     1,
     20,
     1,
     std::string("9223372036854775808"),
     "<x>0</x>",
     {"Conteúdo inválido [9223372036854775808]"}},
    {"inteiro fracionario", T::tcInt, 1, 3, 1, 5.5, "<x>0</x>", {"Conteúdo inválido [5.5]"}},
    {"inteiro vazio obrigatorio", T::tcInt, 1, 3, 1, std::string(), "<x>0</x>", {}},
    {"inteiro zero opcional", T::tcInt, 1, 3, 0, 0, "", {}},
    {"inteiro zero obrigatorio", T::tcInt, 1, 3, 1, 0, "<x>0</x>", {}},
    {"inteiro alem de 32 bits",
     T::tcInt,
     1,
     10,
     1,
     std::int64_t{3000000000},
     "<x>0</x>",
     {"Conteúdo inválido [3000000000]"}},
    {"inteiro de 64 bits", T::tcInt64, 1, 10, 1, std::int64_t{3000000000}, "<x>3000000000</x>", {}},
    {"inteiro de dinheiro inteiro", T::tcInt, 1, 3, 1, util::Currency::FromInt(12), "<x>12</x>", {}},
    {"inteiro longo", T::tcInt, 1, 2, 1, 123, "<x>123</x>", {"Tamanho maior que o máximo permitido [123]"}},
    {"digitos vazios opcionais", T::tcEsp, 0, 14, 0, std::string(), "", {"Conteúdo inválido"}},
    {"digitos com letra", T::tcEsp, 1, 14, 1, std::string("12a4"), "<x>12a4</x>", {"Conteúdo inválido"}},
    {"digitos aparados", T::tcEsp, 4, 4, 1, std::string(" 1234 "), "<x>1234</x>", {}},
    {"data vazia obrigatoria", T::tcDat, 10, 10, 1, util::DateTime(), "<x/>", {"Nenhum valor informado"}},
    {"data vazia opcional", T::tcDat, 10, 10, 0, util::DateTime(), "", {}},
    {"data", T::tcDat, 10, 10, 1, kData, "<x>2023-10-09</x>", {}},
    {"data CFe", T::tcDatCFe, 8, 8, 1, kData, "<x>20231009</x>", {}},
    {"data de vencimento", T::tcDatVcto, 10, 10, 1, kData, "<x>09/10/2023</x>", {}},
    {"data de boleto", T::tcDatBol, 8, 8, 1, kData, "<x>09102023</x>", {}},
    {"data e hora", T::tcDatHor, 19, 19, 1, kData, "<x>2023-10-09T08:05:03</x>", {}},
    {"data e hora CFe", T::tcDatHorCFe, 14, 14, 1, kData, "<x>20231009080503</x>", {}},
    {"hora", T::tcHor, 8, 8, 1, kData, "<x>08:05:03</x>", {}},
    {"hora CFe", T::tcHorCFe, 6, 6, 1, kData, "<x>080503</x>", {}},
    {"meia-noite opcional", T::tcHor, 8, 8, 0, util::DateTime::Encode(2023, 10, 9), "", {}},
    {"verdadeiro", T::tcBoolStr, 4, 5, 1, true, "<x>true</x>", {}},
    {"falso", T::tcBoolStr, 4, 5, 1, false, "<x>false</x>", {}},
    {"booleano ilegivel", T::tcBoolStr, 4, 5, 1, std::string("talvez"), "<x>false</x>", {"Conteúdo inválido [talvez]"}},
    {"decimal zero opcional", T::tcDe2, 1, 15, 0, 0.0, "", {}},
    {"decimal zero obrigatorio", T::tcDe2, 1, 15, 1, 0.0, "<x>0.00</x>", {}},
    {"decimal", T::tcDe2, 1, 15, 1, 12.5, "<x>12.50</x>", {}},
    {"decimal arredondado", T::tcDe2, 1, 15, 1, 0.125, "<x>0.13</x>", {}},
    {"decimal negativo", T::tcDe2, 1, 15, 1, -2.5, "<x>-2.50</x>", {}},
    {"dinheiro exato", T::tcDe2, 1, 15, 1, util::Currency::Parse("1.005"), "<x>1.01</x>", {}},
    {"dinheiro com 10 casas", T::tcDe10, 1, 15, 1, util::Currency::Parse("2.5"), "<x>2.5000000000</x>", {}},
    {"uma casa", T::tcDe1, 1, 15, 1, 0.25, "<x>0.3</x>", {}},
    {"tres casas", T::tcDe3, 1, 15, 1, 1, "<x>1.000</x>", {}},
    {"quatro casas", T::tcDe4, 1, 15, 1, 1.23456, "<x>1.2346</x>", {}},
    {"cinco casas", T::tcDe5, 1, 15, 1, 1.5, "<x>1.50000</x>", {}},
    {"seis casas", T::tcDe6, 1, 15, 1, 1.5, "<x>1.500000</x>", {}},
    {"sete casas", T::tcDe7, 1, 15, 1, 1.5, "<x>1.5000000</x>", {}},
    {"oito casas", T::tcDe8, 1, 15, 1, 1.5, "<x>1.50000000</x>", {}},
    {"decimal de texto", T::tcDe2, 1, 15, 1, std::string("1,5"), "<x>1.50</x>", {}},
    {"decimal no limite", T::tcDe2, 1, 15, 1, 1234567890123.45, "<x>1234567890123.45</x>", {}},
    {"decimal alem do limite",
     T::tcDe2,
     1,
     15,
     1,
     12345678901234.5,
     "<x>12345678901234.50</x>",
     {"Tamanho maior que o máximo permitido [12345678901234.5]"}},
    {"decimal preenchido", T::tcDe2, 6, 15, 1, 1.5, "<x>0001.50</x>", {}},
    {"decimal ilegivel", T::tcDe3, 1, 15, 1, std::string("abc"), "<x>0.000</x>", {"Conteúdo inválido [abc]"}},
    {"decimal ilegivel opcional", T::tcDe2, 1, 15, 0, std::string("abc"), "", {"Conteúdo inválido [abc]"}},
    {"decimal de booleano", T::tcDe2, 1, 15, 1, true, "<x>0.00</x>", {"Conteúdo inválido [True]"}},
    {"decimal vazio", T::tcDe2, 1, 15, 1, std::string(), "<x>0.00</x>", {}},
    {"suprimido", T::tcStr, 1, 60, -1, std::string("valor"), "", {}},
    {"suprimido vazio", T::tcStr, 1, 60, -1, std::string(), "", {}},
};

// Carries no shared state; each row gets its own generator inside the test body.
class CampoTest : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoTest, WritesTheFieldAndItsAlerts) {
  const CasoCampo& c = GetParam();
  TGerador g;
  // Cuts the alert down to its message, so the rows need not repeat identifier, tag and
  // description.
  g.Opcoes.FormatoAlerta = "%MSG%";
  g.wCampo(c.tipo, "A01", "x", c.min, c.max, c.ocorrencias, c.valor, "Campo");
  EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  // Compares the whole list, so an extra alert or a different order fails as well.
  EXPECT_EQ(g.ListaDeAlertas, c.alertas);
}

INSTANTIATE_TEST_SUITE_P(PorTipo, CampoTest, ::testing::ValuesIn(kCasos), [](const auto& info) {
  std::string nome;
  // GoogleTest accepts only letters, digits and underscores in these names: "meia-noite opcional"
  // becomes "meia_noite_opcional". The cast is needed because isalnum is undefined for negative
  // char values, which accented bytes can be.
  for (char ch : std::string(info.param.nome)) nome += (std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
  return nome;
});

TEST(Gerador, DateFieldsRefuseValuesThatAreNoDate) {
  TGerador g;
  // Text is not parsed as a date even when it looks like one. Unlike integers and decimals, which
  // fall back to zero with an alert, this throws, so callers must pass a DateTime.
  EXPECT_THROW(g.wCampo(T::tcDat, "A01", "x", 10, 10, 1, std::string("2023-10-09"), "Campo"), util::ConvertError);
}

TEST(Gerador, DecimalOptions) {
  // Suppression drops the decimals only when they are all zero: 12.0 becomes 12, while 12.5 stays
  // 12.50. With a maximum of 4, 12.50 passes without suppression because only its four digits
  // count.
  const struct {
    char decimal;
    bool suprimir;
    double valor;
    std::int16_t max;
    std::string xml;
    std::size_t alertas;
  } casos[] = {
      {',', false, 12.5, 15, "<x>12,50</x>", 0}, {'.', true, 12.0, 15, "<x>12</x>", 0},
      {'.', true, 12.5, 15, "<x>12.50</x>", 0},  {'.', false, 12.5, 4, "<x>12.50</x>", 0},
      {'.', true, 12.5, 4, "<x>12.50</x>", 1},  // without the separator allowance 5 > 4
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(::testing::Message() << "decimal '" << c.decimal << "' suprimir " << c.suprimir << " valor " << c.valor
                                      << " max " << c.max);
    // A new generator per row, since earlier output and alerts would otherwise be counted again.
    TGerador g;
    g.Opcoes.DecimalChar = c.decimal;
    g.Opcoes.SuprimirDecimais = c.suprimir;
    g.wCampo(T::tcDe2, "A01", "x", 1, c.max, 1, c.valor, "Campo");
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
    EXPECT_EQ(g.ListaDeAlertas.size(), c.alertas) << c.xml;
  }
}

TEST(Gerador, EmptyElementLongFormAndValidationOnly) {
  TGerador g;
  // The default short form is <x/>. The minimum of 0 keeps the empty mandatory field free of
  // alerts.
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.wCampo(T::tcStr, "A01", "x", 0, 10, 1, std::string(), "Campo");
  EXPECT_EQ(g.ArquivoFormatoXML, "<x></x>");

  TGerador v;
  // Checks still run but nothing is appended: the empty mandatory field gives the single alert and
  // the valid one gives neither alert nor text.
  v.Opcoes.SomenteValidar = true;
  v.wCampo(T::tcStr, "A01", "x", 1, 10, 1, std::string(), "Campo");
  v.wCampo(T::tcStr, "A02", "y", 1, 10, 1, std::string("ok"), "Campo");
  EXPECT_EQ(v.ArquivoFormatoXML, "");
  EXPECT_EQ(v.ListaDeAlertas.size(), 1u);
}

TEST(Gerador, TextOptionsPrefixAndAttribute) {
  TGerador g;
  // Accent removal and the joining of repeated spaces are on by default, as the field table shows,
  // so both have to be switched off to see the text kept as it is.
  g.Opcoes.RetirarAcentos = false;
  g.Opcoes.RetirarEspacos = false;
  // The pair \r\n is replaced as one line break, giving one semicolon and not two.
  g.Opcoes.QuebraLinha = ";";
  g.wCampo(T::tcStr, "A01", "x", 1, 60, 1, std::string("São  Paulo\r\nSP"), "Campo");
  EXPECT_EQ(g.ArquivoFormatoXML, "<x>São  Paulo;SP</x>");

  TGerador p;
  p.Prefixo = "ns:";
  // Blanks around the name and the attribute text are trimmed. The prefix goes on both tags, the
  // attribute only on the opening one.
  p.wCampo(T::tcStr, "A01", " x ", 1, 60, 1, std::string("v"), "Campo", true, " a=\"1\" ");
  EXPECT_EQ(p.ArquivoFormatoXML, "<ns:x a=\"1\">v</ns:x>");
}

TEST(Gerador, UnparsedTextIsStillEscapedUnlessItIsACDATASection) {
  // A value is left unescaped only if it is a single CDATA section from start to end. In the
  // fourth row the first "]]>" closes the section early and "b" would fall outside it, so the
  // whole text is escaped instead.
  const struct {
    std::string valor;
    std::string xml;
  } casos[] = {
      {"<![CDATA[https://x?chNFe=1&nVersao=100]]>", "<q><![CDATA[https://x?chNFe=1&nVersao=100]]></q>"},
      {"https://x?p=1|2&a", "<q>https://x?p=1|2&amp;a</q>"},
      {"São  Paulo", "<q>São  Paulo</q>"},
      {"<![CDATA[a]]>b]]>", "<q>&lt;![CDATA[a]]&gt;b]]&gt;</q>"},
      {"QmFzZTY0+/=", "<q>QmFzZTY0+/=</q>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    TGerador g;
    // The final false turns off text clean-up, so accents and double spaces survive, but the
    // escaping of markup characters stays.
    g.wCampo(T::tcStr, "ZX02", "q", 0, 999, 1, c.valor, "Campo", false);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  }
}

TEST(Gerador, AlertTemplateRendersTheTagPath) {
  TGerador g;
  // Opened only to give the alert a path; the group is still open when the field fails, which is
  // why <ide> appears in the message.
  g.wGrupo("ide", "B01");
  g.wCampo(T::tcEsp, "B02", "cUF", 2, 2, 1, std::string("3a"), "Código do UF (Unidade da Federação)");
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<ide> ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido.");

  // Placeholders are replaced at every occurrence, as the repeated %ID% shows, and the description
  // is trimmed first.
  g.Opcoes.FormatoAlerta = "%ID% %ID% %TAG% %DESCRICAO% %MSG%";
  g.wAlerta("B03", "cNF", "  Código  ", "Falhou");
  // A message of blanks adds no alert, so the count below stays at 2.
  g.wAlerta("B03", "cNF", "Código", "   ");
  ASSERT_EQ(g.ListaDeAlertas.size(), 2u);
  EXPECT_EQ(g.ListaDeAlertas[1], "B03 B03 cNF Código Falhou");
}

TEST(Gerador, TagPathFollowsGroupsAndCutsAtDet) {
  TGerador g;
  // Groups whose names begin with one of these entries are written to the XML but kept out of the
  // tag path. The bars delimit the entries.
  g.IgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
  g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
  g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe1\"");
  EXPECT_EQ(g.TagNivel, "");
  g.wGrupo("det nItem=\"1\"");
  g.wGrupo("prod");
  EXPECT_EQ(g.TagNivel, "<det nItem=\"1\"><prod>");
  g.wGrupo("/prod");
  EXPECT_EQ(g.TagNivel, "<det nItem=\"1\">");
  g.wGrupo("imposto");
  g.wGrupo("ICMS");
  // The path is repaired by this cut, the XML is not: the expected output below has no closing
  // tags for imposto and ICMS, because the caller never wrote them.
  g.wGrupo("/det");  // cuts everything from the first "<det"
  EXPECT_EQ(g.TagNivel, "");
  g.wGrupo("infAdic");
  g.wGrupo("obsCont xCampo=\"a\"");
  // The opening tag never entered the path, so its closing tag must not remove infAdic.
  g.wGrupo("/obsCont");
  EXPECT_EQ(g.TagNivel, "<infAdic>");
  g.wGrupo("/infAdic");
  g.wGrupo("/infNFe");
  g.wGrupo("/NFe");
  EXPECT_EQ(g.TagNivel, "");
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\"><det nItem=\"1\">"
            "<prod></prod><imposto><ICMS></det><infAdic><obsCont xCampo=\"a\"></obsCont></infAdic></infNFe></NFe>");
}

TEST(Gerador, IndentationFollowsGroups) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  // Two spaces per open group; the field inside "a" is at level 1 and gets two.
  g.Opcoes.TamanhoIdentacao = 2;
  g.wGrupo("a");
  g.wCampo(T::tcStr, "A01", "b", 1, 9, 1, std::string("1"), "Campo");
  g.wGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>\r\n  <b>1</b>\r\n</a>\r\n");
  // Each closing group has to undo what its opening one added, otherwise later output would drift
  // to the right.
  EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);

  TGerador s;
  s.Opcoes.IdentarXML = true;
  // The blank before the closing bar is part of the entry: it matches "Transform Algorithm" but
  // not "Transforms".
  s.IgnorarTagIdentacao = "|Transform |";
  s.wGrupo("Transforms");
  // The trailing slash makes the group close itself, so no matching closing call follows.
  s.wGrupo("Transform Algorithm=\"x\" /");
  s.wGrupo("/Transforms");
  // The listed group is written one level lower; the levels still balance.
  EXPECT_EQ(s.ArquivoFormatoXML, "<Transforms>\r\n<Transform Algorithm=\"x\" />\r\n</Transforms>\r\n");
  EXPECT_EQ(s.Opcoes.NivelIdentacao, 0);
}

TEST(Gerador, TextIsAppendedUnchanged) {
  TGerador g;
  g.wGrupo("a");
  // Goes in without escaping, so "&amp;" is not turned into "&amp;amp;". The caller has to supply
  // text that is already well-formed.
  g.wTexto("<b>&amp;</b>");
  g.wGrupo("/a");
  EXPECT_EQ(g.ArquivoFormatoXML, "<a><b>&amp;</b></a>");
}

// One call of the combined field and its expected result. Without preencheZeros a short number is
// written with the digits it has; with it, it is padded to the full length.
struct CasoDocumento {
  const char* documento;
  bool obrigatorio, preencheZeros;
  std::string xml;
  Alertas alertas;
};

TEST(Gerador, CampoCNPJCPFChoosesByDigitCount) {
  // Punctuation is dropped before counting. Up to 11 digits make a CPF and more make a CNPJ,
  // except that an empty text counts as a CNPJ. So 10 digits are padded to 11 and 13 digits to 14,
  // and the padded number must still pass its check digits.
  const CasoDocumento casos[] = {
      {"111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
      {"1114447773", true, true, "<CPF>01114447773</CPF>", {"CPF: Conteúdo inválido"}},
      {"12.345.678/0001-95", true, true, "<CNPJ>12345678000195</CNPJ>", {}},
      {"12.345.678/0001-96", true, true, "<CNPJ>12345678000196</CNPJ>", {"CNPJ: Conteúdo inválido"}},
      {"", true, true, "<CNPJ>00000000000000</CNPJ>", {"CNPJ: Conteúdo inválido"}},
      {"", false, true, "", {}},
      {"", true, false, "<CNPJ/>", {}},
      {"12345", true, false, "<CPF>12345</CPF>", {"CPF: Conteúdo inválido", "CNPJ-CPF: Conteúdo inválido"}},
      {"1234567800019", true, true, "<CNPJ>01234567800019</CNPJ>", {"CNPJ: Conteúdo inválido"}},
  };
  for (const auto& c : casos) {
    TGerador g;
    // Shows the tag as well as the message, because the unpadded short number raises two alerts
    // under different names.
    g.Opcoes.FormatoAlerta = "%TAG%: %MSG%";
    g.wCampoCNPJCPF("C02", "C02a", c.documento, c.obrigatorio, c.preencheZeros);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml) << c.documento;
    EXPECT_EQ(g.ListaDeAlertas, c.alertas) << c.documento;
  }
}

TEST(Gerador, CampoCNPJAndCPFOfAParty) {
  TGerador g;
  g.Opcoes.FormatoAlerta = "%ID%/%TAG%(%DESCRICAO%): %MSG%";
  g.wCampoCNPJ("E02", "12.345.678/0001-95", 1058, true);
  g.wCampoCNPJ("E02", "12.345.678/0001-96", 1058, true);
  // With 1600 in place of 1058 the number is not written or checked: the element comes out empty
  // and no alert is added.
  g.wCampoCNPJ("E02", "123", 1600, true);
  g.wCampoCPF("E03", "111.444.777-35", 1058, true);
  // Optional and empty, so no element is written, yet it is still reported as invalid.
  g.wCampoCPF("E03", "", 1058, false);
  EXPECT_EQ(g.ArquivoFormatoXML, "<CNPJ>12345678000195</CNPJ><CNPJ>12345678000196</CNPJ><CNPJ/><CPF>11144477735</CPF>");
  EXPECT_EQ(g.ListaDeAlertas, (Alertas{"E02/CNPJ(CNPJ(MF)): Conteúdo inválido", "E03/CPF(CPF): Conteúdo inválido",
                                       "E03/CPF(CPF): Conteúdo inválido"}));
}

TEST(Gerador, TxtRecordsFollowTheLayout) {
  TGerador g;
  // Each line maps a group identifier to a record name and its fields. The bytes C2 A8 are the
  // UTF-8 form of the mark that ends a field name. Keep a character that is not a hex digit right
  // after \xA8, since a hex escape takes in every hex digit that follows.
  g.LayoutArquivoTXT = {"<A01>A|VERSAO\xC2\xA8|ID\xC2\xA8|", "<B01>IDE|CUF\xC2\xA8|NATOP\xC2\xA8|",
                        "<C01>EMIT|XNOME\xC2\xA8|"};
  // The attribute supplies the VERSAO column of the record; there is no Id attribute, so that
  // column stays empty.
  g.wGrupo("infNFe versao=\"4.00\"", "A01");
  g.wGrupo("ide", "B01");
  g.wCampo(T::tcInt, "B02", "cUF", 2, 2, 1, 35, "Campo");
  g.wGrupo("/ide");
  g.wGrupo("emit", "C01");
  g.wGrupo("/emit");
  // Called once all groups are closed, before the TXT output is read. The emit group had no field
  // with a value, so its record is absent, while the ide record keeps an empty column for the
  // missing NATOP.
  g.gtAjustarRegistros("NFe35");
  EXPECT_EQ(g.ArquivoFormatoTXT, "A|4.00||\r\nIDe|35||\r\n");
  // The path of group identifiers has to end empty, just like the tag path.
  EXPECT_EQ(g.IDNivel, "");
}

TEST(Gerador, SalvarArquivoWritesTheChosenOutput) {
  testsupport::TempDir pasta;
  TGerador g;
  g.wGrupo("a");
  g.wGrupo("/a");
  const std::string caminho = util::JoinPath(pasta.Path(), "saida.xml");
  EXPECT_TRUE(g.SalvarArquivo(caminho, TpcnFormatoGravacao::fgXML));
  // The saved text ends with a line break that ArquivoFormatoXML itself does not have.
  EXPECT_EQ(util::ReadTextFile(caminho), "<a></a>\r\n");
}

}  // namespace
}  // namespace pcn
