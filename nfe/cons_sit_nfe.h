#pragma once
// Writer of the document-status query (consSitNFe) of one access key.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"

namespace nfe {

class TConsSitNFe {
 public:
  // Writes the request into Gerador.ArquivoFormatoXML (emptied first); true when
  // Gerador.ListaDeAlertas is empty. A key that is not all digits goes out with an alert.
  bool GerarXML();
  // The digits of chNFe + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;

  pcn::TGerador Gerador;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string chNFe;
  std::string Versao;
};

}  // namespace nfe
