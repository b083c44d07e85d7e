/*
 * Turns the query fields set by the caller into one distDFeInt request. The constructor fixes the
 * version, namespace and tag names; the public fields are filled afterwards, and GerarXML reads
 * both in a single pass, so they must be complete before it runs. Groups are opened and closed by
 * hand on the shared writer, in matching order. The result only reports whether alerts were
 * collected: the text is written out to its closing tags either way.
 */
#include "nfe/dist_dfe_int.h"

#include <charconv>
#include <cstdint>

#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_text.h"
#include "nfe/request_writing.h"
#include "util/strings.h"

namespace nfe {
namespace {

using pcn::TpcnTipoCampo;

// The sequence number as a whole number written with 15 digits; 0 when it is no number
// or negative.
std::string NSUComZeros(std::string_view texto) {
  const std::string aparado = util::Trim(texto);
  std::int64_t valor = 0;
  const char* fim = aparado.data() + aparado.size();
  // from_chars stops at the first character that is no digit and reports overflow through ec, so
  // "12a" and a number beyond 64 bits both become 0, while "123" gives "000000000000123".
  const auto [ptr, ec] = std::from_chars(aparado.data(), fim, valor);
  if (ec != std::errc() || ptr != fim || valor < 0) valor = 0;
  return pcn::InteiroComZeros(valor, 15);
}

}  // namespace

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : versao_(std::move(AVersao)),
      nameSpace_(std::move(ANameSpace)),
      tagGrupoMsg_(std::move(AtagGrupoMsg)),
      tagconsChDFe_(std::move(AtagconsChDFe)),
      tagchDFe_(std::move(AtagchDFe)),
      gerarcUFAutor_(AGerarcUFAutor) {}

bool TDistDFeInt::GerarXML() {
  if (!tagGrupoMsg_.empty()) Gerador.wGrupo(tagGrupoMsg_);
  Gerador.wGrupo(RootStartTag("distDFeInt", nameSpace_, versao_));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "A03", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  if (gerarcUFAutor_) Gerador.wCampo(TpcnTipoCampo::tcInt, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Sigla da UF");
  Gerador.wCampoCNPJCPF("A05", "A06", CNPJCPF, true, true);
  // The choice rests on the text being empty, not on its value: an NSU of "0" still asks for that
  // one number.
  if (!NSU.empty()) {
    Gerador.wGrupo("consNSU");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "A10", "NSU", 1, 15, 1, NSUComZeros(NSU), "NSU específico");
    Gerador.wGrupo("/consNSU");
  } else if (!Chave.empty()) {
    Gerador.wGrupo(tagconsChDFe_);
    Gerador.wCampo(TpcnTipoCampo::tcStr, "A12", tagchDFe_, 44, 44, 1, Chave, "Chave do DFe");
    if (!pcn::ChaveAcessoValida(Chave)) Gerador.wAlerta("A12", tagchDFe_, "Chave do DFe", "Chave do DFe inválida");
    Gerador.wGrupo("/" + tagconsChDFe_);
  } else {
    Gerador.wGrupo("distNSU");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "A08", "ultNSU", 1, 15, 1, NSUComZeros(ultNSU),
                   "Último NSU recebido pela Empresa");
    Gerador.wGrupo("/distNSU");
  }
  Gerador.wGrupo("/distDFeInt");
  if (!tagGrupoMsg_.empty()) Gerador.wGrupo("/" + tagGrupoMsg_);
  return Gerador.ListaDeAlertas.empty();
}

std::string TDistDFeInt::ObterNomeArquivo() const { return RequestTimeStamp() + "-con-dist-dfe.xml"; }

}  // namespace nfe
