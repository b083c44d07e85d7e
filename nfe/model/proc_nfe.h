#pragma once
// The authorisation protocol of one NF-e/NFC-e (the fields of protNFe) and the builder of
// the distribution document nfeProc: the signed NFe element followed by its protNFe.
#include <functional>
#include <optional>
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/gerador_proprio.h"
#include "util/datetime.h"

namespace pcn {

class TProcNFe {
 public:
  // Copies carry every value; each copy keeps its own writer.
  void Assign(const TProcNFe& origem) { *this = origem; }

  // The XML text of a file as read from the tree libxml2 parsed. Raises EZOViDFeException,
  // saying why, for a file it refuses, std::runtime_error for one it cannot read.
  using XmlFileReader = std::function<std::string(const std::string& caminho)>;

  // Builds nfeProc into Gerador.ArquivoFormatoXML and answers true when it did.
  // Text mode when XML_NFe or XML_prot is set: both texts are needed. File mode when both are
  // empty: the signed document comes from PathNFe, read by documentFileReader, and its
  // protocol from the receipt answer (PathRetConsReciNFe) or the situation answer
  // (PathRetConsSitNFe), read by answerFileReader, or, with neither, from the protocol fields;
  // XML_NFe and XML_prot are then filled. The string readers never see a file's raw text: a
  // reader the file needs that is not set is an alert, and so is a file the reader refuses,
  // with its reason. In every mode the protocol must carry the document's access key.
  // Problems are alerts in Gerador.ListaDeAlertas (emptied first); with any alert the output
  // is left empty and the answer is false. A reader's refusal (EZOViDFeException) is such an
  // alert; any other error it raises, a file that exists but cannot be read, passes on.
  bool GerarXML();

  // The readers of file mode (nfe::ReadStoredFilesFromTree sets them): the one signed NFe or
  // nfeProc document of PathNFe, and the answer of the receipt or situation file.
  XmlFileReader documentFileReader;
  XmlFileReader answerFileReader;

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
  std::optional<std::string> LerArquivo(const XmlFileReader& leitor, const std::string& caminho, const char* id,
                                        const char* tag);
  std::string ProtocoloDoRecibo();
  std::string ProtocoloDaSituacao();
  std::string ProtocoloDosCampos() const;
  void ConferirEntrada();
};

}  // namespace pcn
