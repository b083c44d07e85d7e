// The field writer and the string-scanning reader over an NFC-e of N items (200 is a
// large shop sale). Complexity reports show whether the cost grows linearly with N.
#include <benchmark/benchmark.h>

#include <string>

#include "dfe/layout/gerador.h"
#include "dfe/layout/leitor.h"

namespace {

using pcn::TGerador;
using pcn::TLeitor;
using T = pcn::TpcnTipoCampo;

// One det with prod, then imposto holding ICMS/ICMSSN102 and PIS/PISOutr. Each group opened must
// be closed by its name after a slash, innermost first. BM_LeitorNFCe looks for these same groups
// and fields, so a change here must be followed there.
void EscreverItem(TGerador& g, int n) {
  // The attribute travels inside the group name; the closing call at the end gives the bare name,
  // /det.
  g.wGrupo("det nItem=\"" + std::to_string(n) + "\"", "H01");
  g.wGrupo("prod", "I01");
  g.wCampo(T::tcStr, "I02", "cProd", 1, 60, 1, std::to_string(1000 + n), "Código do produto");
  g.wCampo(T::tcStr, "I03", "cEAN", 0, 14, 1, std::string("SEM GTIN"), "GTIN");
  // Accents, an ampersand and quotes are in the text on purpose of coverage: XML cannot hold a
  // bare ampersand, so the writer meets more than plain ASCII.
  g.wCampo(T::tcStr, "I04", "xProd", 1, 120, 1, std::string("Açúcar cristal & café torrado \"extra\" 1kg"),
           "Descrição");
  g.wCampo(T::tcStr, "I05", "NCM", 2, 8, 1, std::string("17019900"), "NCM");
  g.wCampo(T::tcInt, "I08", "CFOP", 4, 4, 1, 5102, "CFOP");
  g.wCampo(T::tcStr, "I09", "uCom", 1, 6, 1, std::string("UN"), "Unidade");
  g.wCampo(T::tcDe4, "I10", "qCom", 1, 15, 1, 2.0, "Quantidade");
  g.wCampo(T::tcDe10, "I10a", "vUnCom", 1, 21, 1, 6.17, "Valor unitário");
  // Agrees with the quantity and unit price above: 2 * 6.17 = 12.34.
  g.wCampo(T::tcDe2, "I11", "vProd", 1, 15, 1, util::Currency::Parse("12.34"), "Valor total");
  g.wCampo(T::tcStr, "I12", "cEANTrib", 0, 14, 1, std::string("SEM GTIN"), "GTIN tributável");
  g.wCampo(T::tcStr, "I13", "uTrib", 1, 6, 1, std::string("UN"), "Unidade tributável");
  g.wCampo(T::tcDe4, "I14", "qTrib", 1, 15, 1, 2.0, "Quantidade tributável");
  g.wCampo(T::tcDe10, "I14a", "vUnTrib", 1, 21, 1, 6.17, "Valor unitário tributável");
  g.wCampo(T::tcInt, "I17b", "indTot", 1, 1, 1, 1, "Compõe total");
  g.wGrupo("/prod");
  g.wGrupo("imposto", "M01");
  g.wGrupo("ICMS", "N01");
  g.wGrupo("ICMSSN102", "N10d");
  g.wCampo(T::tcInt, "N11", "orig", 1, 1, 1, 0, "Origem");
  g.wCampo(T::tcStr, "N12a", "CSOSN", 3, 3, 1, std::string("102"), "CSOSN");
  g.wGrupo("/ICMSSN102");
  g.wGrupo("/ICMS");
  g.wGrupo("PIS", "Q01");
  g.wGrupo("PISOutr", "Q05");
  g.wCampo(T::tcStr, "Q06", "CST", 2, 2, 1, std::string("99"), "CST");
  g.wCampo(T::tcDe2, "Q07", "vBC", 1, 15, 1, 0.0, "Base");
  g.wCampo(T::tcDe4, "Q08", "pPIS", 1, 7, 1, 0.0, "Alíquota");
  g.wCampo(T::tcDe2, "Q09", "vPIS", 1, 15, 1, 0.0, "Valor");
  g.wGrupo("/PISOutr");
  g.wGrupo("/PIS");
  g.wGrupo("/imposto");
  g.wGrupo("/det");
}

// Expects a generator with nothing written to it yet, and returns a copy of its text, so that copy
// is part of the time in BM_GeradorNFCe.
std::string EscreverNFCe(TGerador& g, int itens) {
  // Set before the first group is written. The entries are divided by bars, and two of them are
  // the beginnings of the group names opened next, NFe xmlns and infNFe versao.
  g.IgnorarTagNivel = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
  g.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
  g.wGrupo("infNFe versao=\"4.00\" Id=\"NFe35231012345678000195650010000001231000000011\"");
  g.wGrupo("ide", "B01");
  g.wCampo(T::tcInt, "B02", "cUF", 2, 2, 1, 35, "Código do UF");
  g.wCampo(T::tcStr, "B04", "natOp", 1, 60, 1, std::string("VENDA"), "Natureza da operação");
  g.wCampo(T::tcDatHor, "B09", "dhEmi", 19, 19, 1, util::DateTime::Encode(2023, 10, 10, 14, 30, 0), "Emissão");
  g.wGrupo("/ide");
  // Items are numbered from 1, as the reader's occurrences are.
  for (int n = 1; n <= itens; ++n) EscreverItem(g, n);
  g.wGrupo("total", "W01");
  g.wGrupo("ICMSTot", "W02");
  // The sum of the items' vProd: 200 items give 2468.00.
  g.wCampo(T::tcDe2, "W16", "vNF", 1, 15, 1, util::Currency::Parse("12.34") * itens, "Valor da nota");
  g.wGrupo("/ICMSTot");
  g.wGrupo("/total");
  g.wGrupo("/infNFe");
  g.wGrupo("/NFe");
  return g.ArquivoFormatoXML;
}

void BM_GeradorNFCe(benchmark::State& state) {
  const int itens = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new generator for each iteration, so no document is added to the text of the one before;
    // its construction is timed as well.
    TGerador g;
    benchmark::DoNotOptimize(EscreverNFCe(g, itens));
  }
  // Gives the N for the linear fit asked for in the registration. The sizes grow fourfold, so
  // linear cost grows about fourfold from one to the next, while quadratic cost would grow about
  // sixteenfold.
  state.SetComplexityN(itens);
}
BENCHMARK(BM_GeradorNFCe)->Arg(50)->Arg(200)->Arg(800)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// Reads every item the way the document reader does: each item cut from the document
// at level 2 by its occurrence, then its groups at deeper levels and their fields.
void BM_LeitorNFCe(benchmark::State& state) {
  const int itens = static_cast<int>(state.range(0));
  TGerador g;
  const std::string xml = EscreverNFCe(g, itens);
  // The numbers read are added up and the sum handed to DoNotOptimize at the end, so the compiler
  // cannot drop the reads as unused.
  double soma = 0;
  for (auto _ : state) {
    // The reader is made and loaded again in each iteration, so the loading of the whole text is
    // timed too.
    TLeitor l;
    l.SetArquivo(xml);
    // The levels are cut from the outside in, and the fields read after a cut are those of the
    // group just cut. Keep the calls in this order.
    l.rExtrai(1, "infNFe");
    l.rExtrai(2, "ide");
    soma += l.rCampoInt("cUF");
    benchmark::DoNotOptimize(l.rCampoDateTime(T::tcDatHor, "dhEmi"));
    for (int n = 1; n <= itens; ++n) {
      // The occurrence counts from 1. If finding item n meant passing all those before it, 800
      // items would take 800 * 801 / 2 = 320400 steps; the complexity report would show such
      // growth.
      l.rExtrai(2, "det", "", n);
      l.rExtrai(3, "prod");
      benchmark::DoNotOptimize(l.rCampoStr(T::tcStr, "cProd"));
      benchmark::DoNotOptimize(l.rCampoStr(T::tcStr, "xProd"));
      benchmark::DoNotOptimize(l.rCampoStr(T::tcStr, "NCM"));
      soma += l.rCampoInt("CFOP");
      soma += l.rCampoDbl(T::tcDe4, "qCom");
      soma += l.rCampoDbl(T::tcDe10, "vUnCom");
      soma += l.rCampoDbl(T::tcDe2, "vProd");
      soma += l.rCampoDbl(T::tcDe4, "qTrib");
      l.rExtrai(3, "imposto");
      l.rExtrai(4, "ICMS");
      l.rExtrai(5, "ICMSSN102");
      soma += l.rCampoInt("orig");
      benchmark::DoNotOptimize(l.rCampoStr(T::tcStr, "CSOSN"));
      // PIS is a sibling of ICMS, so the reading goes back to level 4 within the imposto already
      // cut at level 3.
      l.rExtrai(4, "PIS");
      l.rExtrai(5, "PISOutr");
      soma += l.rCampoDbl(T::tcDe2, "vPIS");
    }
    // Back to level 2, since total stands beside the det groups within infNFe.
    l.rExtrai(2, "total");
    l.rExtrai(3, "ICMSTot");
    soma += l.rCampoDbl(T::tcDe2, "vNF");
  }
  benchmark::DoNotOptimize(soma);
  state.SetComplexityN(itens);
  // Bytes of the document text, counted once per iteration although the reader goes over parts of
  // it several times.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_LeitorNFCe)->Arg(50)->Arg(200)->Arg(800)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
