// Feeds arbitrary text to the reader of the tax service's answers that its root element
// names. Every reader reads without raising, except the distribution reader, which may
// fail with a runtime error (a docZip that does not decode, a field that does not read);
// any other exception, crash or sanitizer report is a fault. The corpus is also replayed
// as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "nfe/inut_nfe.h"
#include "nfe/ret_adm_csc_nfce.h"
#include "nfe/ret_cons_cad.h"
#include "nfe/ret_cons_reci_dfe.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/ret_dist_dfe_int.h"
#include "nfe/ret_env_nfe.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/ret_inut_nfe.h"

namespace {

// The name of the first element that is neither a declaration nor a comment.
std::string_view Raiz(std::string_view texto) {
  for (std::size_t i = texto.find('<'); i != std::string_view::npos; i = texto.find('<', i + 1)) {
    if (i + 1 < texto.size() && (texto[i + 1] == '?' || texto[i + 1] == '!')) continue;
    const std::size_t fim = texto.find_first_of(" \t\r\n/>", i + 1);
    return texto.substr(i + 1, fim == std::string_view::npos ? std::string_view::npos : fim - i - 1);
  }
  return {};
}

template <class Resposta>
void Ler(Resposta&& leitor, bool (std::remove_reference_t<Resposta>::*ler)(), const std::string& texto) {
  leitor.Leitor.SetArquivo(texto);
  (leitor.*ler)();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  const std::string_view raiz = Raiz(texto);
  if (raiz == "retConsStatServ") {
    Ler(nfe::TRetConsStatServ(""), &nfe::TRetConsStatServ::LerXml, texto);
  } else if (raiz == "retInutNFe" || raiz == "inutNFe" || raiz == "ProcInutNFe") {
    Ler(nfe::TRetInutNFe(), &nfe::TRetInutNFe::LerXml, texto);
    nfe::TinutNFe().LerXMLFromString(texto);
  } else if (raiz == "retConsCad") {
    Ler(nfe::TRetConsCad(), &nfe::TRetConsCad::LerXML, texto);
  } else if (raiz == "retAdmCscNFCe") {
    Ler(nfe::TRetAdmCSCNFCe(), &nfe::TRetAdmCSCNFCe::LerXml, texto);
  } else if (raiz == "retDistDFeInt") {
    try {
      Ler(nfe::TRetDistDFeInt("NFe"), &nfe::TRetDistDFeInt::LerXml, texto);
    } catch (const std::runtime_error&) {
    }
  } else if (raiz == "retEnvEvento" || raiz == "retEvento" || raiz == "procEventoNFe" || raiz == "evento") {
    Ler(nfe::TRetEventoNFe(), &nfe::TRetEventoNFe::LerXml, texto);
  } else if (raiz == "retEnviNFe") {
    Ler(nfe::TretEnvNFe(), &nfe::TretEnvNFe::LerXml, texto);
  } else if (raiz == "retConsReciNFe") {
    Ler(nfe::TRetConsReciDFe("NFe"), &nfe::TRetConsReciDFe::LerXML, texto);
  } else if (raiz == "retConsSitNFe") {
    Ler(nfe::TRetConsSitNFe(), &nfe::TRetConsSitNFe::LerXml, texto);
  }
  return 0;
}
