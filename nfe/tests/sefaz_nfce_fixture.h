#pragma once
// The NF-e component as the checkout sets it up for an NFC-e of SP in homologation,
// sending over TLS to the stand-in SEFAZ on loopback: the test e-CNPJ as client
// certificate, the test CA trusted, the address table pointed at the stand-in, the CSC
// the stand-in knows, files under a temporary folder and a recording report linked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/tests/sefaz_test_server.h"
#include "nfe/nfe_component.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/temp_dir.h"

namespace nfe_test {

// The paths of the services of SP's NFC-e on the stand-in.
inline constexpr const char* kAutorizacao = "/ws/NFeAutorizacao4.asmx";
inline constexpr const char* kRetAutorizacao = "/ws/NFeRetAutorizacao4.asmx";
inline constexpr const char* kConsulta = "/ws/NFeConsultaProtocolo4.asmx";
inline constexpr const char* kStatus = "/ws/NFeStatusServico4.asmx";
inline constexpr const char* kEvento = "/ws/NFeRecepcaoEvento4.asmx";

// The component set up as above, sending to `server`, its files under `pasta`; `ssl`
// receives its facade.
std::unique_ptr<TZOViNFe> ComponenteNoSefaz(const testsupport::TempDir& pasta, const sefaz_standin::SefazServer& server,
                                            TDFeSSL*& ssl);

class SefazNFCeTest : public ::testing::Test {
 public:
  // A valid access key of an NFC-e of the test issuer numbered nNF that nobody sent.
  static std::string ChaveNaoEnviada(int nNF);

 protected:
  explicit SefazNFCeTest(sefaz_standin::SefazOptions options = {});
  ~SefazNFCeTest() override;

  // A filled NFC-e (the writer fixtures' CPF sale) numbered nNF, added to the list.
  NotaFiscal& NovaNFCe(int nNF, int cNF = 12345678);

  // The paths the component posted to, in order ("/ws/NFeAutorizacao4.asmx"...).
  std::vector<std::string> Caminhos() const;
  // The body of the last request posted to a path containing `servico`.
  std::string UltimoPedido(const std::string& servico) const;

  // The message of the EZOViDFeException the action raises; "(nenhum erro)" when none.
  static std::string Erro(const std::function<void()>& acao);
  // Runs a command line; its exit status, with its output in `saida`.
  static int Rodar(const std::string& comando, std::string& saida);
  // The PEM file of the test e-CNPJ's certificate, for xmlsec1.
  std::string CertificadoPem() const;
  // What xmlsec1 says against the signature of `xml`, whose reference names the Id of
  // the element `elementoAssinado`; "" when it holds with the test e-CNPJ.
  std::string FalhaDaAssinatura(const std::string& xml, const std::string& elementoAssinado) const;
  // What xmlsec1 (as above) and xmllint with the official `schema` say against a saved
  // file; "" when both accept it.
  std::string FalhaDoArquivo(const std::string& arquivo, const std::string& elementoAssinado,
                             const std::string& schema) const;

  testsupport::TempDir pasta;
  std::unique_ptr<sefaz_standin::Sefaz> sefaz;
  std::unique_ptr<sefaz_standin::SefazServer> server;
  TDFeSSL* ssl = nullptr;
  std::unique_ptr<TZOViNFe> componente;
  RelatorioGravador relatorio;
  std::vector<std::string> log;
  bool tratarLog = false;  // the log handler marks every message handled
};

}  // namespace nfe_test
