#pragma once
// Writer of the receipt query (consReci + group suffix, "NFe" for the NF-e) of a batch.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"

namespace nfe {

class TConsReciDFe {
 public:
  // ANameSpace is the whole namespace attribute (xmlns="..."), written as given.
  TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);

  // Appends the request to Gerador.ArquivoFormatoXML (each request uses a fresh writer);
  // true when Gerador.ListaDeAlertas is empty.
  bool GerarXML();
  // The digits of nRec + "-ped-rec.xml".
  std::string ObterNomeArquivo() const;

  pcn::TGerador Gerador;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string nRec;

 private:
  std::string versao_;
  std::string nameSpace_;
  std::string tagGrupoMsg_;
};

}  // namespace nfe
