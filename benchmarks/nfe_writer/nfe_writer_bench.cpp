// GerarXml of NFC-e documents of growing size: the time per item must stay flat (linear
// in the number of items).
#include <benchmark/benchmark.h>

#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"

namespace {

void GerarXmlNFCe(benchmark::State& estado) {
  pcn::TNFe nfe = pcn::testes::NFCeComCPFEItens(static_cast<int>(estado.range(0)));
  pcn::TNFeW escritor(nfe);
  for (auto _ : estado) {
    escritor.GerarXml();
    benchmark::DoNotOptimize(escritor.Gerador.ArquivoFormatoXML.data());
  }
  estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

BENCHMARK(GerarXmlNFCe)->Arg(50)->Arg(100)->Arg(500)->Arg(990);

}  // namespace
