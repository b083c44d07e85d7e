#pragma once
// What the readers of the tax service's answers share: a read never raises to its caller,
// most answers open with the same fields, a signature is read the same way wherever it stands, and the fields an answer
// is decided on (statuses, keys, environments) are read only in the form the schema gives them.
#include <exception>
#include <string>
#include <string_view>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/signature.h"

namespace nfe {

// Runs `read`; an exception raised while reading (a date that does not parse, a value out
// of range) ends the read with false, and the fields read before it keep their values.
// `failure` tells why a read gave false: the exception's message, or that the text lacks
// the answer's element `root`; it is empty after a read that succeeded.
template <class Read>
bool ReadWithoutRaising(std::string& failure, std::string_view root, Read&& read) {
  failure.clear();
  try {
    if (read()) return true;
    failure = "elemento " + std::string(root) + " não encontrado";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  return false;
}

// A service never takes an answer its reader could not read: raises dfe::EUnreadAnswer
// "Resposta da SEFAZ ilegível: " + failure when `read` is false, which the web service raises
// again with the answer and its HTTP status (dfe::EAnswerFailure).
void RequireAnswerRead(bool read, const std::string& failure);

// An answer's bytes as UTF-8 text (util::XmlTextInUtf8); bytes in no encoding it reads raise
// dfe::EUnreadAnswer "Resposta da SEFAZ ilegível: ...", read as no XML.
std::string AnswerInUtf8(std::string_view bytes);

// The same text, which libxml2 must find well-formed and without a DOCTYPE
// (dfe::RequireWellFormedXml); anything else raises EZOViDFeException saying why.
std::string AnswerXmlText(std::string_view bytes);

// The values of the Signature element that is the reader's current group.
void ReadSignature(pcn::TLeitor& leitor, pcn::TSignature& signature);

// A stored text that wraps the answer with the request (procEventoNFe, ProcInutNFe): when the
// reader's text is such an element, its content becomes the reader's text, so the request and
// the answer it holds are read as top-level elements, where the answer's own text has them.
void ReadInside(pcn::TLeitor& leitor, std::string_view wrapper);

// The fields an answer is decided on, read as the schema writes them (blanks around the
// text ignored), so that no other text reads as a valid value: anything else raises
// util::ConvertError, which ends the read (ReadWithoutRaising) and refuses the answer.
// A status (cStat): three digits; 0 when the field is absent.
int ReadStatus(pcn::TLeitor& leitor, std::string_view tag);
// An access key: 44 digits; empty when the field is absent.
std::string ReadKey(pcn::TLeitor& leitor, std::string_view tag);
// The fields of the protocol (infProt) that is the reader's current group, checked before
// it is read: its status and key as above, present, and its environment "1" or "2".
void CheckProtocolFields(pcn::TLeitor& leitor, std::string_view keyTag);

// The reader and the root fields shared by the answers of the tax service. Its reader reads
// each element where the answer's schema puts it (pcn::TLeitor::DirectChildrenOnly).
class SefazAnswer {
 public:
  SefazAnswer() { Leitor.DirectChildrenOnly = true; }

  pcn::TLeitor Leitor;
  std::string versao;             // attribute of the root
  pcn::TpcnTipoAmbiente tpAmb{};  // a missing or unknown code reads as production
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string failure;  // why the last read gave false (ReadWithoutRaising)

 protected:
  // Extracts the root at level 1 and reads its fields; false, with every field untouched,
  // when the text has no such root.
  bool ReadRoot(std::string_view root);
  // Reads the root fields from the current group, for answers that find their root
  // another way.
  void ReadRootFields();
};

}  // namespace nfe
