// The DANFCe of a 20-item NFC-e, laid out and written as PDF with the checkout's settings
// (lateral QR code, continuous roll), beside the layout alone. Fonts need a
// QGuiApplication: the program's main (gui_benchmark_main) starts one.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/qt_text_measure.h"
#include "nfe/danfce/tests/danfce_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"

namespace {

constexpr int kItens = 20;

// The authorised card NFC-e of the tests with 20 items.
pcn::TNFe NFCeVinteItens() {
  pcn::TNFe nfe = nfe_test::NFCeAutorizadaDeTeste();
  nfe.Det.Clear();
  util::Currency total;
  for (int i = 1; i <= kItens; ++i) {
    pcn::TDetCollectionItem& item =
        pcn::testes::NovoItem(nfe, i, std::to_string(1000 + i), "PRODUTO DE TESTE NUMERO " + std::to_string(i), 2, 8.5);
    total += item.Prod.vProd;
  }
  nfe.Total.ICMSTot.vProd = total;
  nfe.Total.ICMSTot.vNF = total;
  nfe.pag[0].vPag = total;
  return nfe;
}

void BM_DanfceVinteItensLayout(benchmark::State& state) {
  const pcn::TNFe nfe = NFCeVinteItens();
  TZOViNFeDANFCeFortes danfce;
  nfe_test::ConfigurarComoCheckout(danfce);
  const nfe::QtTextMeasure medida;
  for (auto _ : state) {
    TZOViNFeDANFCeFortesFr relatorio(danfce, nfe, medida);
    benchmark::DoNotOptimize(relatorio.rlVenda());
  }
}
BENCHMARK(BM_DanfceVinteItensLayout)->Unit(benchmark::kMillisecond);

void BM_DanfceVinteItensPdf(benchmark::State& state) {
  const pcn::TNFe nfe = NFCeVinteItens();
  TZOViNFeDANFCeFortes danfce;
  nfe_test::ConfigurarComoCheckout(danfce);
  std::string pdf;
  for (auto _ : state) {
    danfce.ImprimirDANFEPDF(pdf, &nfe);
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_DanfceVinteItensPdf)->Unit(benchmark::kMillisecond);

}  // namespace
