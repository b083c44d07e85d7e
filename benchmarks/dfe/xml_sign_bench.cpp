// Sign + verify of a 100-item NFC-e, beside its parts (the RSA signature, the C14N of
// infNFe, the reload of the certificate after a check), so the share of text copying
// can be read off.
#include "dfe/dfe_ssl.h"
#include "dfe/xml_libxml2.h"
#include "dfe/xml_sign_libxml2.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/test_certificates.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

std::unique_ptr<TDFeSSL> Facade() {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl->SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  ssl->SetDadosPFX(testsupport::TestCertificates::Shared().eCnpj.ToPfx("s"));
  ssl->SetSenha("s");
  ssl->CarregarCertificado();
  return ssl;
}

void BM_AssinarNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  const std::string xml = testsupport::AmostraNFCe(100);
  for (auto _ : state) benchmark::DoNotOptimize(ssl->Assinar(xml, "NFe", "infNFe"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_AssinarEVerificarNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  const std::string xml = testsupport::AmostraNFCe(100);
  std::string msg;
  for (auto _ : state) {
    const std::string assinado = ssl->Assinar(xml, "NFe", "infNFe");
    if (!ssl->VerificarAssinatura(assinado, msg, "infNFe")) state.SkipWithError(msg.c_str());
  }
}

// The check unloads the shop's certificate (the next signing loads it again from the PFX).
void BM_VerificarNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  const std::string assinado = ssl->Assinar(testsupport::AmostraNFCe(100), "NFe", "infNFe");
  std::string msg;
  for (auto _ : state) {
    if (!ssl->VerificarAssinatura(assinado, msg, "infNFe")) state.SkipWithError(msg.c_str());
  }
}

void BM_CarregarCertificadoPFX(benchmark::State& state) {
  auto ssl = Facade();
  for (auto _ : state) ssl->CarregarCertificado();
}

void BM_AssinaturaRSA(benchmark::State& state) {
  auto ssl = Facade();
  const std::string signedInfo(700, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(ssl->CalcHash(signedInfo, dgstSHA1, outBase64, true));
}

// Schema validation of a signed NFC-e against the layout's schema (parsed once, then kept).
void BM_ValidarNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  const std::string assinado = ssl->Assinar(testsupport::AmostraNFCe(100), "NFe", "infNFe");
  const char* pasta = std::getenv("PDV_SCHEMAS");
  const std::string schema = std::string(pasta ? pasta : "schemas") + "/PL_009_V4/nfe_v4.00.xsd";
  std::string msg;
  for (auto _ : state) {
    if (!ssl->Validar(assinado, schema, msg)) state.SkipWithError(msg.c_str());
  }
}

void BM_C14NInfNFe100(benchmark::State& state) {
  std::string erro;
  dfe::DocumentoXml doc = dfe::LerXmlSeguro(testsupport::AmostraNFCe(100), erro);
  for (auto _ : state) benchmark::DoNotOptimize(TDFeSSLXmlSignLibXml2::CanonizarElemento(doc.get(), "infNFe"));
}

}  // namespace

BENCHMARK(BM_AssinarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssinarEVerificarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VerificarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarregarCertificadoPFX)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssinaturaRSA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidarNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_C14NInfNFe100)->Unit(benchmark::kMicrosecond);
