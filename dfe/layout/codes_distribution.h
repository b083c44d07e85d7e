#pragma once
// Codes of the answers of the national distribution service (DF-e distribution): the
// situation and transport modal of a summary and the schema of a returned document.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// Situation of a document summary returned by the distribution service; an unknown text reads as
// snAutorizado.
enum class TSituacaoDFe : std::uint8_t { snAutorizado, snDenegado, snCancelado, snEncerrado };
TSituacaoDFe TextoParaSituacaoDFe(bool& ok, std::string_view texto);

// Transport modal of a CT-e summary; an unknown text reads as mdRodoviario.
enum class TpcteModal : std::uint8_t { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
TpcteModal TextoParaModal(bool& ok, std::string_view texto);

// Schema of a document returned zipped by the distribution service.
enum class TSchemaDFe : std::uint8_t {
  schresNFe,
  schresEvento,
  schprocNFe,
  schprocEventoNFe,
  schresCTe,
  schprocCTe,
  schprocCTeOS,
  schprocEventoCTe,
  schresMDFe,
  schprocMDFe,
  schprocEventoMDFe,
  schresBPe,
  schprocBPe,
  schprocEventoBPe,
  schprocGTVe
};
// The schema of a "schema" attribute such as "resNFe_v1.01.xsd": the text before the first "_",
// prefixed with "sch" unless it starts with exactly "sch", matched with the value names ignoring
// case. Throws pcn::Error for a name that is not a value.
TSchemaDFe TextoParaSchemaDFe(std::string_view texto);

}  // namespace pcn
