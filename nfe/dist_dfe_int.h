#pragma once
// Writer of the request to the national distribution service (distDFeInt): documents
// addressed to a CNPJ or CPF after the last sequence number received, one sequence number,
// or one access key.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"

namespace nfe {

class TDistDFeInt {
 public:
  // ANameSpace is the whole namespace attribute (xmlns="..."), written as given;
  // AtagGrupoMsg, when not empty, wraps the request; AtagconsChDFe and AtagchDFe name the
  // key query's group and element; AGerarcUFAutor writes the author's state.
  TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, std::string AtagconsChDFe,
              std::string AtagchDFe, bool AGerarcUFAutor);

  // Appends the request to Gerador.ArquivoFormatoXML (each request uses a fresh writer)
  // with one query: by NSU when given, else by Chave when given, else after ultNSU. A
  // sequence number is written with 15 digits (0 when it is not a number); a key that
  // fails its check goes out with an alert. True when Gerador.ListaDeAlertas is empty.
  bool GerarXML();
  // The current local date and time (yyyymmddhhnnss) + "-con-dist-dfe.xml".
  std::string ObterNomeArquivo() const;

  pcn::TGerador Gerador;
  pcn::TpcnTipoAmbiente tpAmb{};
  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string Chave;

 private:
  std::string versao_;
  std::string nameSpace_;
  std::string tagGrupoMsg_;
  std::string tagconsChDFe_;
  std::string tagchDFe_;
  bool gerarcUFAutor_;
};

}  // namespace nfe
