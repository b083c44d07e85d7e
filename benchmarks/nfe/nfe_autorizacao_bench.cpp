// One 20-item NFC-e from the filled document to its saved authorised XML: the component
// writes, signs, adds the QR code, validates, sends the batch over TLS to the stand-in
// SEFAZ on loopback, reads the protocol, builds the nfeProc and saves it. Beside it, the
// stand-in's own handling time per request (its schema and signature checks), from the
// same run, and the status query as the bare cost of one SOAP round trip. Each runs with
// the default settings, which also save the signed document and every request and answer
// (each file written atomically, synced to disk), and with only the authorised XML saved
// (so_autorizado:1). Then the consult of an authorised NFC-e as the checkout makes it for a
// pending one: its signed document read, then its key asked and the protocol proven and
// attached.
// Last, the reading of the largest consult answer the layout allows (the largest of the
// answers a sale reads), handed over without the network.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "dfe/tests/sefaz_test_server.h"
#include "nfe/answer_size.h"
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

// The largest answer as nfe::MaxAnswerBytes counts it: each element on a line of its own,
// indented; each character of a free text as a reference.
std::string Elemento(const std::string& nome, const std::string& conteudo, const std::string& atributos = "") {
  return "\n" + std::string(15, ' ') + "<" + nome + atributos + ">" + conteudo + "</" + nome + ">";
}

std::string Texto(std::size_t caracteres) {
  std::string texto;
  for (std::size_t i = 0; i < caracteres; ++i) texto += "&#231;";
  return texto;
}

// Base64 of `bytes`, a line break every 64 characters.
std::string Base64(std::size_t bytes) {
  std::string base64;
  for (std::size_t i = 1; i <= 4 * ((bytes + 2) / 3); ++i) base64 += i % 64 == 0 ? "A\r\n" : "A";
  return base64;
}

std::string Assinatura(const std::string& id) {
  const auto algoritmo = [](const std::string& nome, const std::string& uri) {
    return Elemento(nome, "", " Algorithm=\"" + uri + "\"");
  };
  const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  const std::string ds = "http://www.w3.org/2000/09/xmldsig#";
  return Elemento(
      "Signature",
      Elemento("SignedInfo",
               algoritmo("CanonicalizationMethod", c14n) + algoritmo("SignatureMethod", ds + "rsa-sha1") +
                   Elemento("Reference",
                            Elemento("Transforms", algoritmo("Transform", ds + "enveloped-signature") +
                                                       algoritmo("Transform", c14n)) +
                                algoritmo("DigestMethod", ds + "sha1") + Elemento("DigestValue", Base64(20)),
                            " URI=\"#" + id + "\"")) +
          Elemento("SignatureValue", Base64(512)) +
          Elemento("KeyInfo", Elemento("X509Data", Elemento("X509Certificate", Base64(4096)))),
      " xmlns=\"" + ds + "\"");
}

// The largest consult answer of the key the layout allows: every field at its largest, the
// protocol, the old cancellation answer and 4 events, each a correction letter and its answer.
std::string MaiorRespostaDaConsulta(const std::string& chave) {
  const std::string id = "ID" + std::string(52, '1');
  const std::string dataHora = Elemento("dhRecbto", "2024-05-10T10:00:00-03:00");
  const std::string cabecalho = Elemento("tpAmb", "2") + Elemento("verAplic", Texto(20)) + Elemento("cStat", "100") +
                                Elemento("xMotivo", Texto(255)) + Elemento("cUF", "35") + dataHora;
  const std::string protocolo = Elemento(
      "protNFe",
      Elemento("infProt",
               Elemento("tpAmb", "2") + Elemento("verAplic", Texto(20)) + Elemento("chNFe", chave) + dataHora +
                   Elemento("nProt", "135240000000001") + Elemento("digVal", Base64(20)) + Elemento("cStat", "100") +
                   Elemento("xMotivo", Texto(255)) + Elemento("cMsg", "9999") + Elemento("xMsg", Texto(200)),
               " Id=\"" + id + "\"") +
          Assinatura(id),
      " versao=\"4.00\"");
  const std::string cancelamento =
      Elemento("retCancNFe",
               Elemento("infCanc", cabecalho + Elemento("chNFe", chave) + Elemento("nProt", "135240000000002"),
                        " Id=\"" + id + "\"") +
                   Assinatura(id),
               " versao=\"2.00\"");
  const std::string evento = Elemento(
      "evento",
      Elemento("infEvento",
               Elemento("cOrgao", "35") + Elemento("tpAmb", "2") + Elemento("CNPJ", std::string(14, '1')) +
                   Elemento("chNFe", chave) + Elemento("dhEvento", "2024-05-10T10:00:00-03:00") +
                   Elemento("tpEvento", "110110") + Elemento("nSeqEvento", "20") + Elemento("verEvento", "1.00") +
                   Elemento("detEvento",
                            Elemento("descEvento", "Carta de Correcao") + Elemento("xCorrecao", Texto(1000)) +
                                Elemento("xCondUso", Texto(600)),
                            " versao=\"1.00\""),
               " Id=\"" + id + "\"") +
          Assinatura(id),
      " versao=\"1.00\"");
  const std::string resposta = Elemento(
      "retEvento",
      Elemento("infEvento",
               Elemento("tpAmb", "2") + Elemento("verAplic", Texto(20)) + Elemento("cOrgao", "35") +
                   Elemento("cStat", "135") + Elemento("xMotivo", Texto(255)) + Elemento("chNFe", chave) +
                   Elemento("tpEvento", "110110") + Elemento("xEvento", Texto(60)) + Elemento("nSeqEvento", "20") +
                   Elemento("CNPJDest", std::string(14, '1')) + Elemento("emailDest", Texto(60)) +
                   Elemento("dhRegEvento", "2024-05-10T10:00:00-03:00") + Elemento("nProt", "135240000000003"),
               " Id=\"ID135240000000003\"") +
          Assinatura("ID135240000000003"),
      " versao=\"1.00\"");
  std::string eventos;
  for (int i = 0; i < 4; ++i) eventos += Elemento("procEventoNFe", evento + resposta, " versao=\"1.00\"");
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">" +
         Elemento("retConsSitNFe", cabecalho + Elemento("chNFe", chave) + protocolo + cancelamento + eventos,
                  " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"") +
         "</nfeResultMsg></soap:Body></soap:Envelope>";
}

void BM_ConsultaDaMaiorRespostaLegal(benchmark::State& state) {
  Loja loja(true);
  TZOViNFe& componente = *loja.componente;
  const std::string chave = nfe_test::SefazNFCeTest::ChaveNaoEnviada(1);
  const std::string envelope = MaiorRespostaDaConsulta(chave);
  if (envelope.size() > nfe::MaxAnswerBytes(pcn::TLayOut::LayNfeConsulta)) state.SkipWithError("além do limite");
  componente.OnTransmit = [&envelope](const std::string&, const std::string&, const std::string&, const std::string&,
                                      std::string& resposta, int&, int&) { resposta = envelope; };
  TNFeConsulta& consulta = componente.WebServices().Consulta();
  for (auto _ : state) {
    consulta.SetNFeChave(chave);
    if (!consulta.Executar() || consulta.cStat() != 100) state.SkipWithError(consulta.Msg().c_str());
  }
  state.counters["bytes"] = static_cast<double>(envelope.size());
}

}  // namespace

BENCHMARK(BM_EnviarNFCe20ItensAteXMLAutorizadoSalvo)
    ->ArgName("so_autorizado")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusServico)->ArgName("so_autorizado")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultarNFCeAutorizada)->ArgName("so_autorizado")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultaDaMaiorRespostaLegal)->Unit(benchmark::kMillisecond);
