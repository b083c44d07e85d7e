#pragma once
// Writer of the taxpayer-register query (ConsCad) by one identifier.
#include <string>

#include "dfe/layout/gerador.h"

namespace nfe {

class TConsCad {
 public:
  // Appends the request to Gerador.ArquivoFormatoXML (each request uses a fresh writer)
  // with one identifier: IE when given, else CNPJ when given, else CPF; a CNPJ or CPF is
  // zero-filled and checked. With none given an empty CNPJ goes out with an alert. True
  // when Gerador.ListaDeAlertas is empty.
  bool GerarXML();

  pcn::TGerador Gerador;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string Versao;
};

}  // namespace nfe
