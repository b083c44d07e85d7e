// One 20-item NFC-e from the filled document to its saved authorised XML: the component
// writes, signs, adds the QR code, validates, sends the batch over TLS to the stand-in
// SEFAZ on loopback, reads the protocol, builds the nfeProc and saves it. Beside it, the
// stand-in's own handling time per request (its schema and signature checks), from the
// same run, and the status query as the bare cost of one SOAP round trip. Each runs with
// the default settings, which also save the signed document and every request and answer
// (each file written atomically, synced to disk), and with only the authorised XML saved
// (so_autorizado:1). Last, the consult of an authorised NFC-e as the checkout makes it for a
// pending one: its signed document read, then its key asked and the protocol proven and
// attached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "dfe/tests/sefaz_test_server.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_status_servico.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"

namespace {

constexpr int kItens = 20;

// The checkout's NFC-e with 20 items, each taxed like the fixture's second item.
pcn::TNFe NFCeVinteItens(int nNF) {
  pcn::TNFe nfe = pcn::testes::NFCeComCPF();
  const pcn::TImposto imposto = nfe.Det[1].Imposto;
  nfe.Det.Clear();
  for (int i = 1; i <= kItens; ++i)
    pcn::testes::NovoItem(nfe, i, std::to_string(i), "PRODUTO " + std::to_string(i), 1, 8.5).Imposto = imposto;
  nfe.Ide.nNF = nNF;
  return nfe;
}

struct Loja {
  explicit Loja(bool soAutorizado) {
    sefaz->Mount(*server);
    componente = nfe_test::ComponenteNoSefaz(pasta, *server, ssl);
    if (!soAutorizado) return;
    componente->Configuracoes().Geral().Salvar = false;
    componente->Configuracoes().Arquivos().SalvarApenasNFeProcessadas = true;
  }
  ~Loja() { server->Stop(); }

  // The stand-in's mean handling time of the requests made so far, in microseconds.
  double TempoMedioDaSefaz() const {
    const auto pedidos = server->Requests();
    if (pedidos.empty()) return 0;
    std::chrono::microseconds total{0};
    for (const auto& pedido : pedidos) total += pedido.handlingTime;
    return static_cast<double>(total.count()) / static_cast<double>(pedidos.size());
  }

  testsupport::TempDir pasta;
  std::unique_ptr<sefaz_standin::Sefaz> sefaz = dfe_test::MakeSefaz();
  std::unique_ptr<sefaz_standin::SefazServer> server = dfe_test::StartServer();
  TDFeSSL* ssl = nullptr;
  std::unique_ptr<TZOViNFe> componente;
};

void BM_EnviarNFCe20ItensAteXMLAutorizadoSalvo(benchmark::State& state) {
  Loja loja(state.range(0) != 0);
  TZOViNFe& componente = *loja.componente;
  int numero = 0;
  for (auto _ : state) {
    componente.NotasFiscais().Clear();
    componente.NotasFiscais().Add().NFe = NFCeVinteItens(++numero);
    if (!componente.Enviar(numero, false, true, false) || componente.WebServices().Enviar().cStat() != 100)
      state.SkipWithError(componente.WebServices().Enviar().xMotivo().c_str());
  }
  state.counters["sefaz_us"] = loja.TempoMedioDaSefaz();
}

void BM_StatusServico(benchmark::State& state) {
  Loja loja(state.range(0) != 0);
  TNFeStatusServico& status = loja.componente->WebServices().StatusServico();
  for (auto _ : state)
    if (!status.Executar()) state.SkipWithError(status.Msg().c_str());
  state.counters["sefaz_us"] = loja.TempoMedioDaSefaz();
}

void BM_ConsultarNFCeAutorizada(benchmark::State& state) {
  Loja loja(state.range(0) != 0);
  TZOViNFe& componente = *loja.componente;
  TNotasFiscais& notas = componente.NotasFiscais();
  NotaFiscal& enviada = notas.Add();
  enviada.NFe = NFCeVinteItens(1);
  enviada.Assinar();
  const std::string assinada = enviada.XMLAssinado();
  if (!componente.WebServices().Envia("1", true, false)) state.SkipWithError("NFC-e não autorizada");
  for (auto _ : state) {
    state.PauseTiming();
    notas.Clear();
    notas.LoadFromString(assinada);
    state.ResumeTiming();
    if (!componente.Consultar() || notas.Items(0).cStat() != 100)
      state.SkipWithError(componente.WebServices().Consulta().XMotivo().c_str());
  }
  state.counters["sefaz_us"] = loja.TempoMedioDaSefaz();
}

}  // namespace

BENCHMARK(BM_EnviarNFCe20ItensAteXMLAutorizadoSalvo)
    ->ArgName("so_autorizado")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusServico)->ArgName("so_autorizado")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultarNFCeAutorizada)->ArgName("so_autorizado")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
