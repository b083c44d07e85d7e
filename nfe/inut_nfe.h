#pragma once
// The voiding of a range of unused numbers: the writer of its inutNFe request and the
// reader of a stored voiding (the signed request with its answer) read back from a file or
// a text.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/signature.h"
#include "nfe/ret_inut_nfe.h"

namespace nfe {

class TinutNFe {
 public:
  // Computes ID, then writes the request into Gerador.ArquivoFormatoXML (emptied first),
  // with the Signature element when signature.URI is set. An ano above 2000 is written,
  // and kept, as its last two digits. Problems become alerts; true when
  // Gerador.ListaDeAlertas is empty.
  bool GerarXML();
  // The digits of ID + "-ped-inu.xml".
  std::string ObterNomeArquivo() const;

  // Reads a stored voiding from a file; an unreadable file raises std::runtime_error.
  bool LerXML(const std::string& CaminhoArquivo);
  // Reads a stored voiding, its bytes in the encoding they declare and libxml2 finding them
  // well-formed without a DOCTYPE: the request's fields and signature, and its answer into
  // RetInutNFe. The result is the answer reader's (false for a text it refuses). Never raises.
  bool LerXMLFromString(const std::string& AXML);

  pcn::TLeitor Leitor;
  pcn::TGerador Gerador;
  pcn::TpcnTipoAmbiente tpAmb{};
  int cUF = 0;
  int ano = 0;
  int modelo = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  std::string CNPJ;  // in state 51 also a CPF
  std::string xJust;
  std::string ID;  // "ID" + 41 digits, computed by GerarXML
  std::string Versao;
  TRetInutNFe RetInutNFe;
  pcn::TSignature signature;
  std::string XML;  // the stored voiding as read

 private:
  void GerarDocumento(const std::string& digitos);
  void LerPedido(const std::string& texto);
  void CopiarResposta(const TRetInutNFe& resposta);
};

}  // namespace nfe
