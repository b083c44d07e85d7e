#pragma once
// The authorisation protocol of one NF-e/NFC-e (the fields of protNFe) and the builder of
// the distribution document nfeProc: the signed NFe element followed by its protNFe.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador_proprio.h"
#include "util/datetime.h"

namespace pcn {

class TProcNFe {
 public:
  // Copies carry every value; each copy keeps its own writer.
  void Assign(const TProcNFe& origem) { *this = origem; }

  // Builds nfeProc into Gerador.ArquivoFormatoXML and answers true when it did.
  // Text mode when XML_NFe or XML_prot is set: both texts are needed. File mode when both are
  // empty: the signed document comes from PathNFe and its protocol from the receipt answer
  // (PathRetConsReciNFe), the situation answer (PathRetConsSitNFe) or, with neither, from the
  // protocol fields; XML_NFe and XML_prot are then filled. In every mode the protocol must
  // carry the document's access key. Problems are alerts in Gerador.ListaDeAlertas (emptied
  // first); with any alert the output is left empty and the answer is false. A file that
  // exists but cannot be read raises std::runtime_error.
  bool GerarXML();

  TGeradorProprio Gerador;
  std::string PathNFe;
  std::string PathRetConsReciNFe;
  std::string PathRetConsSitNFe;
  TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chNFe;
  util::DateTime dhRecbto;
  std::string fusoRecbto;  // the offset SEFAZ wrote after dhRecbto ("-03:00"); empty when unknown
  std::string nProt;
  std::string infProtId;  // the Id attribute of infProt, written back as read; may be empty
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Versao;  // "4.00": versao of protNFe and nfeProc; compared as text
  int cMsg = 0;
  std::string xMsg;
  std::string XML_NFe;
  std::string XML_prot;

 private:
  void LerArquivos();
  std::string ProtocoloDoRecibo();
  std::string ProtocoloDaSituacao();
  std::string ProtocoloDosCampos() const;
  void ConferirEntrada();
};

}  // namespace pcn
