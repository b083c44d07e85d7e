#pragma once
// Reader of the answer of the national distribution service (retDistDFeInt): its status,
// the sequence numbers and one entry per docZip, whose content is decoded, decompressed
// and read as a document summary, an event summary, an authorised document or a
// registered event.
#include <string>

#include "nfe/answer_reading.h"
#include "nfe/doc_zip.h"
#include "util/datetime.h"

namespace nfe {

class TRetDistDFeInt : public SefazAnswer {
 public:
  // AtpDFe is the document family ("NFe" for the NF-e services): it names the summary
  // ("res" + family), the key ("ch" + family) and the other groups read.
  explicit TRetDistDFeInt(std::string AtpDFe) : tpDFe_(std::move(AtpDFe)) {}

  // Reads the answer from Leitor; each docZip is appended to docZip. False when the root is
  // absent (failure says so). Unlike the other readers this one raises: a content that is not Base64 or not
  // a readable compressed document (DocZipException), an unknown schema name or a field
  // that does not read; the entries read before stay in docZip.
  bool LerXml();
  // Reads the answer stored in the file as the service's answer is read: in the encoding the
  // file declares (util::XmlTextInUtf8), from the tree libxml2 parsed, every element in the
  // NF-e namespace (dfe::DocumentAnswer). A file that cannot be read so raises: a missing one
  // std::runtime_error, one not plain, well-formed XML or with an element outside the
  // namespace EZOViDFeException, saying why, bytes its encoding does not hold
  // EZOViNFeException naming the file.
  bool LerXMLFromFile(const std::string& CaminhoArquivo);

  util::DateTime dhResp;
  std::string ultNSU;
  std::string maxNSU;
  TdocZipCollection docZip;
  std::string XML;  // the whole answer as read

 private:
  void LerDocumento(TdocZipCollectionItem& item);
  void LerResumoDFe(pcn::TLeitor& leitor, TdocZipCollectionItem& item);
  void LerResumoEvento(pcn::TLeitor& leitor, TdocZipCollectionItem& item);
  void LerDocumentoAutorizado(pcn::TLeitor& leitor, TdocZipCollectionItem& item);
  void LerEventoRegistrado(pcn::TLeitor& leitor, TdocZipCollectionItem& item);
  void LerDetalheEvento(pcn::TLeitor& leitor, TprocEvento_DetEvento& det);
  void LerRespostaEvento(pcn::TLeitor& leitor, TprocEvento_RetInfEvento& ret);
  pcn::TpcnTpEvento TipoEvento(pcn::TLeitor& leitor) const;

  std::string tpDFe_;
};

}  // namespace nfe
