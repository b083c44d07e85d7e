// Entity conversion and element extraction over a message text of about 500 kB.
#include <benchmark/benchmark.h>

#include <string>

#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

// 500 * 1024 gives 512000 bytes. It is a lower bound for the generated texts: PlainText stops
// adding items once it reaches this size and then still appends its closing part.
constexpr std::size_t kTextSize = 500 * 1024;

// Items of a document whose descriptions carry characters that need entities.
const std::string& PlainText() {
  // The lambda runs once, on first use, and later calls return the same string, so the benchmarks
  // that share it measure identical input.
  static const std::string text = [] {
    std::string out = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\">";
    // The size is checked before an item is appended, so the last item is always whole and the
    // text may pass kTextSize by less than one item.
    for (int item = 1; out.size() < kTextSize; ++item)
      out += "<det nItem=\"" + std::to_string(item) +
             "\"><prod><xProd>Açúcar & Café 'Extra' <1kg> \"São João\"</xProd><vProd>12.34</vProd></prod></det>";
    // The only "total" element comes after the last item, which makes a search for it from the
    // start cross all the items first.
    out += "<total><vNF>999.99</vNF></total></infNFe></NFe>";
    return out;
  }();
  return text;
}

const std::string& EscapedText() {
  // The whole document goes through the conversion, tags included and not just the descriptions,
  // so the markup's own angle brackets and quotes are part of the input too.
  static const std::string text = util::ConverterEntidadesXML(PlainText(), false, true);
  return text;
}

void BM_ConverterEntidadesXML_Escape(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(util::ConverterEntidadesXML(PlainText(), false, true));
  // Throughput counts the bytes read, not the bytes produced, since a conversion may change the
  // length of the text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PlainText().size()));
}

void BM_ConverterEntidadesXML_Unescape(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(util::ConverterEntidadesXML(EscapedText(), true, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EscapedText().size()));
}

// The element sits at the end of the text, after thousands of "<det" items.
void BM_ExtrairConteudoTag(benchmark::State& state) {
  const bool elementoInteiro = state.range(0) != 0;
  const bool ignorarCaixa = state.range(1) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(util::ExtrairConteudoTag(PlainText(), "total", elementoInteiro, false, ignorarCaixa));
  // The full text size is counted because the wanted element lies at its very end.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PlainText().size()));
}

// The whole document, and a tag found only through its namespace prefix.
void BM_ExtrairConteudoTag_WholeDocument(benchmark::State& state) {
  // The envelope is concatenated before the loop, so only the extraction is timed.
  const std::string soap = "<soap:Body><ns2:nfeProc>" + PlainText() + "</ns2:nfeProc></soap:Body>";
  for (auto _ : state) benchmark::DoNotOptimize(util::ExtrairConteudoTag(soap, "nfeProc", false, true, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * soap.size()));
}

// Worst cases for linear time: every "&" starts no entity, every "<b" starts a longer name.
void BM_ConverterEntidadesXML_UnescapeBareAmpersands(benchmark::State& state) {
  // Exactly 512000 ampersands and nothing else: a conversion that looked far ahead for the end of
  // an entity at each one would take quadratic time.
  const std::string text(kTextSize, '&');
  for (auto _ : state) benchmark::DoNotOptimize(util::ConverterEntidadesXML(text, true, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ExtrairConteudoTag_NearMisses(benchmark::State& state) {
  // Each repeated piece has 8 bytes, so 64000 of them make exactly 512000 bytes. Both halves of a
  // piece, "<bc>" and "</bc", begin like a tag of "b" but go on with another letter.
  std::string text;
  while (text.size() < kTextSize) text += "<bc></bc";
  // The one real match comes last, so the search must reject every near miss before it succeeds.
  text += "<b>1</b>";
  for (auto _ : state) benchmark::DoNotOptimize(util::ExtrairConteudoTag(text, "b", state.range(0) != 0, true, false));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_ConverterEntidadesXML_Escape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterEntidadesXML_Unescape)->Unit(benchmark::kMicrosecond);
// The product of the two lists gives four runs, one for each pairing of whole element or content
// with exact or ignored case.
BENCHMARK(BM_ExtrairConteudoTag)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"ElementoInteiro", "IgnorarCaixa"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtrairConteudoTag_WholeDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConverterEntidadesXML_UnescapeBareAmpersands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtrairConteudoTag_NearMisses)
    ->ArgName("ElementoInteiro")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond);
