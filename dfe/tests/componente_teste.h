#pragma once
// A fiscal-document component for the tests: an NFC-e-like family over a spy facade.
#include <memory>
#include <string>

#include "dfe/tests/ssl_espiao.h"
#include "dfe/zovidfe.h"
#include "util/strings.h"

class TComponenteTeste : public TZOViDFe {
 public:
  static std::unique_ptr<TComponenteTeste> Novo() {
    auto espiao = std::make_unique<TSSLEspiao>();
    TSSLEspiao* ponteiro = espiao.get();
    auto componente = Criar<TComponenteTeste>(std::move(espiao));
    componente->espiao = ponteiro;
    return componente;
  }

  explicit TComponenteTeste(std::unique_ptr<IDFeSSL> ssl) : TZOViDFe(std::move(ssl)) {}

  std::string GetNomeModeloDFe() override { return "NFCe"; }
  std::string GetNameSpaceURI() override { return "http://www.portalfiscal.inf.br/nfe"; }
  std::string ObterNomeSchemaServico(const std::string& NomeServico) override {
    return util::SameText(NomeServico, "NfeStatusServico") ? "consStatServ" : std::string();
  }

  TSSLEspiao* espiao = nullptr;
};
