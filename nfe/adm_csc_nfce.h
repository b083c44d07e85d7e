#pragma once
// Writer of the administration request of the NFC-e consumer security codes (admCscNFCe):
// query the active codes, ask for a new one or revoke one.
#include <string>

#include "dfe/layout/codes_events.h"
#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"

namespace nfe {

class TAdmCSCNFCe {
 public:
  // Appends the request to Gerador.ArquivoFormatoXML (each request uses a fresh writer);
  // the code to revoke (dadosCsc) only for ioRevogaCSC. True when Gerador.ListaDeAlertas
  // is empty.
  bool GerarXML();
  // The current local date and time (yyyymmddhhnnss) + "-ped-csc.xml".
  std::string ObterNomeArquivo() const;

  pcn::TGerador Gerador;
  std::string Versao;
  pcn::TpcnTipoAmbiente tpAmb{};
  pcn::TpcnIndOperacao indOP{};
  std::string raizCNPJ;  // the first eight digits of the CNPJ
  int idCsc = 0;         // written with at least six digits
  std::string codigoCsc;
};

}  // namespace nfe
