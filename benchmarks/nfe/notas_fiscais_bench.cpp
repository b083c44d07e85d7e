// Sign + validate of a 100-item NFC-e through TNotasFiscais, beside the bare RSA-2048
// signature of a SignedInfo-sized text and the same steps done directly on the security
// facade: from the XML text, and from the document tree through the writer, since the
// list's signing generates the XML from the tree first. The list's own work beyond those
// steps is the QR code, the reading back of the signature and the insertion of the QR group.
// Then the loading of a stored, authorised 20-item NFC-e, as the sales list loads one to
// reprint or cancel it.
#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "dfe/dfe_ssl.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

namespace {

constexpr int kItens = 100;

// The checkout's NFC-e with `itens` items, each taxed like the fixture's second item.
pcn::TNFe NFCeComItens(int itens) {
  pcn::TNFe nfe = pcn::testes::NFCeComCPF();
  const pcn::TImposto imposto = nfe.Det[1].Imposto;
  nfe.Det.Clear();
  for (int i = 1; i <= itens; ++i)
    pcn::testes::NovoItem(nfe, i, std::to_string(i), "PRODUTO " + std::to_string(i), 1, 8.5).Imposto = imposto;
  return nfe;
}

// A component whose list holds the 100-item document; saving is off, so only signing and
// validation are measured.
struct Lista {
  Lista() : componente(nfe_test::ComponenteNFCe(pasta)) {
    componente->Configuracoes().Arquivos().Salvar = false;
    componente->NotasFiscais().Add().NFe = NFCeComItens(kItens);
  }
  testsupport::TempDir pasta;
  std::unique_ptr<TZOViNFe> componente;
};

void BM_AssinaturaRSA2048(benchmark::State& state) {
  EVP_PKEY* chave = testsupport::TestCertificates::Shared().eCnpj.Key();
  const std::string signedInfo(700, 'x');
  unsigned char assinatura[512];
  for (auto _ : state) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> contexto(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t tamanho = sizeof(assinatura);
    if (EVP_DigestSignInit(contexto.get(), nullptr, EVP_sha1(), nullptr, chave) != 1 ||
        EVP_DigestSign(contexto.get(), assinatura, &tamanho, reinterpret_cast<const unsigned char*>(signedInfo.data()),
                       signedInfo.size()) != 1)
      state.SkipWithError("EVP_DigestSign");
    benchmark::DoNotOptimize(assinatura);
  }
}

void BM_FacadeAssinarValidarNFCe100(benchmark::State& state) {
  Lista lista;
  NotaFiscal& nota = lista.componente->NotasFiscais().Items(0);
  const std::string xml = nota.GerarXML();
  IDFeSSL& ssl = lista.componente->SSL();
  const std::string schema = nfe_test::PastaSchemas() + "/nfe_v4.00.xsd";
  std::string erro;
  for (auto _ : state) {
    const std::string assinado = ssl.Assinar(xml, "NFe", "infNFe", "", "", "", "");
    if (!ssl.Validar(assinado, schema, erro)) state.SkipWithError(erro.c_str());
  }
}

void BM_NotasFiscaisAssinarValidarNFCe100(benchmark::State& state) {
  Lista lista;
  TNotasFiscais& notas = lista.componente->NotasFiscais();
  for (auto _ : state) {
    notas.Assinar();
    notas.Validar();
  }
}

void BM_FacadeGerarAssinarValidarNFCe100(benchmark::State& state) {
  Lista lista;
  IDFeSSL& ssl = lista.componente->SSL();
  pcn::TNFe nfe = NFCeComItens(kItens);
  pcn::TNFeW escritor(nfe);
  const std::string schema = nfe_test::PastaSchemas() + "/nfe_v4.00.xsd";
  std::string erro;
  for (auto _ : state) {
    escritor.GerarXml();
    const std::string assinado = ssl.Assinar(escritor.Gerador.ArquivoFormatoXML, "NFe", "infNFe", "", "", "", "");
    if (!ssl.Validar(assinado, schema, erro)) state.SkipWithError(erro.c_str());
  }
}

void BM_LoadFromFileNFCe20(benchmark::State& state) {
  Lista lista;
  TNotasFiscais& notas = lista.componente->NotasFiscais();
  NotaFiscal& nota = notas.Items(0);
  nota.NFe = NFCeComItens(20);
  nota.Assinar();
  nfe_test::Autorizar(nota);
  const std::string arquivo = lista.pasta.File("nfce-autorizada.xml");
  util::WriteFileAtomic(arquivo, nota.GerarXML());
  for (auto _ : state) {
    notas.Clear();
    if (!notas.LoadFromFile(arquivo) || notas.Items(0).cStat() != 100) state.SkipWithError("LoadFromFile");
  }
}

}  // namespace

BENCHMARK(BM_AssinaturaRSA2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacadeAssinarValidarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacadeGerarAssinarValidarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NotasFiscaisAssinarValidarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromFileNFCe20)->Unit(benchmark::kMicrosecond);
