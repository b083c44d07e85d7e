// The layout reader and its cutters checked against libxml2 rather than against copies of
// expected values: the project's documents and answers, as they are and in legal variants
// made at random places (comments, CDATA sections, processing instructions, prefixes, line
// ends, quote styles, character references, a declared ISO-8859-1) or with each comment and
// processing instruction at every place it may stand, the root's outside included, each read by both and
// compared value by value; the documents are loaded by the document loading road too. The
// generator is seeded, so every run reads the same variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "testsupport/document_differential.h"
#include "testsupport/reader_differential.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/xml_forms.h"
#include "util/cp1252.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace {

struct Fixture {
  std::string name;
  std::string xml;
};

// Every file of the folders named in PDV_READER_FIXTURES (separated by ":").
std::vector<Fixture> Fixtures() {
  const char* folders = std::getenv("PDV_READER_FIXTURES");
  EXPECT_NE(folders, nullptr);
  std::vector<Fixture> fixtures;
  for (const std::string& folder : util::Split(folders == nullptr ? "" : folders, ':'))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      fixtures.push_back({entry.path().filename().string(), util::ReadFileBytes(entry.path().string())});
  std::sort(fixtures.begin(), fixtures.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
  return fixtures;
}

// The document in ISO-8859-1 bytes under a declaration that says so; "" when it holds a
// character that ISO-8859-1 has not.
std::string InLatin1(const std::string& xml) {
  const std::string text = util::RetirarDeclaracaoXML(xml, false);
  std::string bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = util::NextCodePoint(text, i);
    if (cp > 0xFF) return "";
    bytes.push_back(static_cast<char>(cp));
  }
  return bytes;
}

struct Variant {
  std::string form;
  std::string bytes;
};

std::vector<Variant> Variants(const std::string& xml, std::mt19937& random) {
  std::vector<Variant> variants = {{"prefix ns2", testsupport::WithPrefix(xml, "ns2")},
                                   {"ISO-8859-1", InLatin1(xml + "<!-- ação -->")}};
  for (const auto& form : testsupport::kRandomForms) variants.push_back({form.name, form.make(xml, random)});
  for (const std::span<const char* const> markups : {std::span<const char* const>(testsupport::kInsertedComments),
                                                     std::span<const char* const>(testsupport::kInsertedInstructions)})
    for (const char* markup : markups)
      variants.push_back({std::string(markup) + " at every place", testsupport::WithMarkupEverywhere(xml, markup)});
  for (const char* every : {"every form", "every form again"}) {
    std::string all = xml;
    for (const auto& form : testsupport::kRandomForms) all = form.make(all, random);
    variants.push_back({every, all});
  }
  return variants;
}

std::string Joined(const std::vector<std::string>& differences) {
  std::string text;
  for (std::size_t i = 0; i < differences.size() && i < 5; ++i) text += "\n  " + differences[i];
  return text;
}

// How many fixtures a comparison compared, and how many legal variants of those it was given
// and compared.
struct Tally {
  std::size_t documents = 0;
  std::size_t variants = 0;
  std::size_t compared = 0;
};

// Every fixture, and each legal variant of every fixture `compare` compares, read alike by both.
Tally ExpectNoDifferenceInAnyLegalForm(testsupport::ReaderComparison (*compare)(std::string_view),
                                       std::mt19937& random) {
  Tally tally;
  for (const Fixture& fixture : Fixtures()) {
    const testsupport::ReaderComparison itself = compare(fixture.xml);
    EXPECT_TRUE(itself.differences.empty()) << fixture.name << Joined(itself.differences);
    if (!itself.compared) continue;  // malformed on purpose, or not a text of the road compared
    ++tally.documents;
    for (const Variant& variant : Variants(fixture.xml, random)) {
      const testsupport::ReaderComparison comparison = compare(variant.bytes);
      ++tally.variants;
      if (comparison.compared) ++tally.compared;
      EXPECT_TRUE(comparison.differences.empty())
          << fixture.name << " / " << variant.form << Joined(comparison.differences);
    }
  }
  return tally;
}

// A row of bytes, and whether libxml2 and the road both take them, so they are compared.
struct ComparedCase {
  const char* name;
  std::string bytes;
  bool compared;
};

// Each row compared by `compare`: compared as the row says, and read alike.
void ExpectComparedAsTheRowsSay(std::span<const ComparedCase> cases,
                                testsupport::ReaderComparison (*compare)(std::string_view)) {
  for (const ComparedCase& c : cases) {
    const testsupport::ReaderComparison comparison = compare(c.bytes);
    EXPECT_EQ(comparison.compared, c.compared) << c.name;
    EXPECT_TRUE(comparison.differences.empty()) << c.name << Joined(comparison.differences);
  }
}

TEST(ReaderDifferentialTest, TheReaderReadsWhatLibxml2ReadsInEveryLegalForm) {
  ASSERT_GE(Fixtures().size(), 25u);
  std::mt19937 random(60);
  const Tally tally = ExpectNoDifferenceInAnyLegalForm(testsupport::CompareWithLibxml2, random);
  EXPECT_GE(tally.documents, 20u);
  EXPECT_GE(tally.compared * 10, tally.variants * 9) << "nearly every variant is well-formed and compared";
}

// What libxml2 does not read as plain XML (or not to its end) the answer road refuses; what
// both take reads alike, every field where its schema puts it, the answer of an envelope its
// Body's one answer.
TEST(ReaderDifferentialTest, OnlyWhatLibxml2AndTheAnswerRoadTakeIsCompared) {
  const std::string nfe = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  const std::string status = "<retConsStatServ" + nfe + " versao=\"4.00\"><tpAmb>2</tpAmb>";
  const std::string envelope = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">";
  const std::string result = "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">";
  const std::string resultEnd = "</nfeResultMsg>";
  const ComparedCase cases[] = {
      {"well-formed", "<a" + nfe + "><b>1</b><c x=\"1\">2</c></a>", true},
      {"not well-formed", "<a" + nfe + "><b>1</b></c>", false},
      {"an undeclared entity", "<a" + nfe + ">&eacute;</a>", false},
      {"a reference to NUL", "<a" + nfe + ">&#0;</a>", false},
      {"a document type declaration", "<!DOCTYPE a [<!ENTITY e \"x\">]><a" + nfe + ">&e;</a>", false},
      {"a DOCTYPE whose comment holds \"]>\"",
       "<!DOCTYPE a [<!-- ]>" + status + "<cStat>107</cStat></retConsStatServ> -->]>" + status +
           "<cStat>109</cStat></retConsStatServ>",
       false},
      {"a DOCTYPE whose instruction holds an apostrophe",
       "<!DOCTYPE a [<?x ' ?>]>" + status + "<cStat>109</cStat></retConsStatServ>", false},
      {"an unbound prefix", "<p:a>1</p:a>", false},
      {"a prefix of another namespace", "<p:a xmlns:p=\"urn:x\">1</p:a>", false},
      {"a prefix of the NF-e namespace", "<p:a xmlns:p=\"http://www.portalfiscal.inf.br/nfe\">1</p:a>", true},
      {"no namespace", "<a>1</a>", false},
      {"another default namespace inside", "<a" + nfe + "><cStat xmlns=\"urn:x\">1</cStat></a>", false},
      {"a prefix bound again elsewhere",
       "<p:a xmlns:p=\"http://www.portalfiscal.inf.br/nfe\"><b xmlns:p=\"urn:x\"><p:c>1</p:c></b></p:a>", false},
      {"a status nested in a text field",
       status + "<verAplic>SP<x><cStat>107</cStat></x></verAplic><cStat>109</cStat></retConsStatServ>", true},
      {"a status nested before the answer's own",
       status + "<x><cStat>107</cStat></x><cStat>109</cStat></retConsStatServ>", true},
      {"a NUL after the root, then another root",
       "<a" + nfe + "><b>1</b></a>" + std::string(1, '\0') + "<a" + nfe + "><b>2</b></a>", false},
      {"the NF-e namespace with a blank after it", "<a xmlns=\"http://www.portalfiscal.inf.br/nfe \"><b>1</b></a>",
       false},
      {"a status twice", status + "<cStat>107</cStat><cStat>109</cStat></retConsStatServ>", true},
      {"an envelope",
       envelope + "<soap:Body>" + result + status + "<cStat>107</cStat></retConsStatServ>" + resultEnd +
           "</soap:Body></soap:Envelope>",
       true},
      {"an envelope with a forged answer in its Header",
       envelope + "<soap:Header>" + result + status + "<cStat>109</cStat></retConsStatServ>" + resultEnd +
           "</soap:Header><soap:Body>" + result + status + "<cStat>107</cStat></retConsStatServ>" + resultEnd +
           "</soap:Body></soap:Envelope>",
       true},
      {"an envelope with two answers",
       envelope + "<soap:Body>" + result + status + "<cStat>107</cStat></retConsStatServ>" + status +
           "<cStat>109</cStat></retConsStatServ>" + resultEnd + "</soap:Body></soap:Envelope>",
       false},
      {"an envelope with text beside its answer",
       envelope + "<soap:Body>" + result + "109" + status + "<cStat>107</cStat></retConsStatServ>" + resultEnd +
           "</soap:Body></soap:Envelope>",
       false},
      {"an envelope whose answer is in its Header only",
       envelope + "<soap:Header>" + result + status + "<cStat>109</cStat></retConsStatServ>" + resultEnd +
           "</soap:Header><soap:Body/></soap:Envelope>",
       false},
  };
  ExpectComparedAsTheRowsSay(cases, testsupport::CompareWithLibxml2);
}

// The document loading road reads what libxml2 reads: every document of the fixtures, and every
// legal variant of it that both take, loads with the values the checkout decides on as libxml2
// has them.
TEST(ReaderDifferentialTest, TheDocumentLoadingRoadReadsWhatLibxml2ReadsInEveryLegalForm) {
  std::mt19937 random(70);
  const Tally tally = ExpectNoDifferenceInAnyLegalForm(testsupport::CompareDocumentLoadWithLibxml2, random);
  EXPECT_GE(tally.documents, 10u);
  EXPECT_GE(tally.compared * 10, tally.variants * 8) << "nearly every variant (a prefixed one is refused) is compared";
}

// What libxml2 does not read, the document loading road refuses: a declaration libxml2 does not
// take, bytes the declared encoding does not hold.
TEST(ReaderDifferentialTest, OnlyWhatLibxml2AndTheDocumentLoadingRoadTakeIsCompared) {
  const std::string document = util::ReplaceAll(testsupport::AmostraNFCe(), "PRODUTO 1", "PÃO");
  const std::string declared = "<?xml version=\"1.0\" encoding=";
  const ComparedCase cases[] = {
      {"no declaration", document, true},
      {"UTF-8 declared, standalone", declared + "\"UTF-8\" standalone=\"yes\"?>" + document, true},
      {"standalone=\"maybe\"", "<?xml version=\"1.0\" standalone=\"maybe\"?>" + document, false},
      {"a pseudo-attribute of its own", "<?xml version=\"1.0\" foo=\"bar\"?>" + document, false},
      {"UTF-8 accents under US-ASCII", declared + "\"US-ASCII\"?>" + document, false},
      {"a byte Windows-1252 leaves undefined",
       declared + "\"windows-1252\"?>" + util::ReplaceAll(document, "PÃO", "P\x81O"), false},
      {"a reference to a blank before the document", "&#13;" + document, false},
      {"two documents", document + document, false},
  };
  ExpectComparedAsTheRowsSay(cases, testsupport::CompareDocumentLoadWithLibxml2);
}

}  // namespace
