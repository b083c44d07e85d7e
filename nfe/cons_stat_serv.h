#pragma once
// Writer of the service-status query (consStatServ + group suffix).
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"

namespace nfe {

class TConsStatServ {
 public:
  // ANameSpace is the whole namespace attribute (xmlns="..."), written as given; AGerarcUF
  // writes the state code.
  TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF);

  // Writes the request into Gerador.ArquivoFormatoXML (emptied first); true when
  // Gerador.ListaDeAlertas is empty.
  bool GerarXML();
  // The current local date and time (yyyymmddhhnnss) + "-ped-sta.xml".
  std::string ObterNomeArquivo() const;

  pcn::TGerador Gerador;
  pcn::TpcnTipoAmbiente tpAmb{};
  int cUF = 0;

 private:
  std::string versao_;
  std::string nameSpace_;
  std::string tagGrupoMsg_;
  bool gerarcUF_;
};

}  // namespace nfe
