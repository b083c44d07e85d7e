#pragma once
// Shared helpers of the NF-e reader tests: the hand-made authorised NFC-e, variants of a
// text made by replacement, and a minimal document frame around item or group snippets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "nfe/model/nfe_tree.h"
#include "util/currency.h"
#include "util/files.h"
#include "util/strings.h"

namespace pcn::teste {

inline constexpr std::string_view kChave = "35231012345678000195650010000001231012345671";

// An authorised NFC-e 4.00 (nfeProc) as SEFAZ returns it: namespace, double quotes, two
// items, a buyer with CPF, a card payment and a cash payment with change, a QR code in
// CDATA, the signature and the protocol with status 100.
inline std::string NfceAutorizada() { return util::ReadTextFile(NFE_READER_DATA "/nfce_autorizada.xml"); }

// The NFe element of a text, without the nfeProc wrapper and the protocol.
inline std::string SemProtocolo(const std::string& xml) {
  const std::size_t inicio = xml.find("<NFe ");
  const std::size_t fim = xml.find("</NFe>");
  return xml.substr(inicio, fim + 6 - inicio);
}

// The text with every `de` replaced by `para`; a `de` the text lacks fails the test, so a
// variant never silently equals its original.
inline std::string Trocar(const std::string& texto, std::string_view de, std::string_view para) {
  if (texto.find(de) == std::string::npos) ADD_FAILURE() << "texto sem: " << de;
  return util::ReplaceAll(texto, de, para);
}

// A minimal document of the given version: Id, an exit ide, the snippets in place of the
// items and a total element after them, then `depois` (closing groups).
inline std::string Documento(std::string_view itens, std::string_view depois = "", std::string_view versao = "4.00") {
  std::string xml = "<NFe><infNFe versao=\"" + std::string(versao) + "\" Id=\"NFe" + std::string(kChave) +
                    "\"><ide><tpNF>1</tpNF></ide>";
  xml.append(itens).append("<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>").append(depois);
  return xml + "</infNFe></NFe>";
}

// A money value written as text, e.g. C("10.00").
inline util::Currency C(const char* texto) { return util::Currency::Parse(texto); }

inline TNFe Ler(const std::string& xml) {
  TNFe nfe;
  nfe.SetXMLString(xml);
  return nfe;
}

}  // namespace pcn::teste
