#pragma once
// A fiscal-document component for the tests: an NFC-e-like family with its own settings
// section, namespace, model name and one service that has a schema, over a real facade.
#include <memory>
#include <string>

#include "dfe/dfe_ssl.h"
#include "dfe/zovidfe.h"
#include "util/strings.h"

class TComponenteTeste : public TZOViDFe {
 public:
  static std::unique_ptr<TComponenteTeste> Novo() {
    auto facade = std::make_unique<TDFeSSL>();
    TDFeSSL* ssl = facade.get();
    auto componente = Criar<TComponenteTeste>(std::move(facade));
    componente->facade = ssl;
    return componente;
  }

  explicit TComponenteTeste(std::unique_ptr<IDFeSSL> ssl) : TZOViDFe(std::move(ssl)) {}

  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override { return TConfiguracoes::Criar(this, "NFe"); }
  std::string GetNomeModeloDFe() override { return "NFCe"; }
  std::string GetNameSpaceURI() override { return "http://www.portalfiscal.inf.br/nfe"; }
  std::string ObterNomeSchemaServico(const std::string& NomeServico) override {
    return util::SameText(NomeServico, "NfeStatusServico") ? "consStatServ" : std::string();
  }

  TDFeSSL* facade = nullptr;  // the facade the component owns
};
