/*
 * Reads a voiding's answer, alone or stored with its request. What comes from the request is taken
 * first, then the reader moves to the infInut that supplies the other fields: the answer's,
 * otherwise the request's or a bare one.
 */
#include "nfe/ret_inut_nfe.h"

#include "nfe/answer_reading.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/errors.h"

namespace nfe {

std::string ReadIssuerDocument(pcn::TLeitor& leitor, int cUF) {
  return cUF == kUFInutilizacaoComCPF ? leitor.rCampoCNPJCPF() : pcn::leitura::Texto(leitor, "CNPJ");
}

// Levels: 1 the answer (retInutNFe), the request (inutNFe) or a bare infInut, 2 their infInut,
// whose children are the fields; a stored voiding (ProcInutNFe) holds the request beside the
// answer.
bool TRetInutNFe::LerXml() {
  return ReadWithoutRaising(failure, "retInutNFe", [this] {
    using namespace pcn::leitura;
    for (const char* stored : {"ProcInutNFe", "procInutNFe"}) ReadInside(Leitor, stored);
    Leitor.SetGrupo(Leitor.Arquivo());
    const bool pedido = !Leitor.rExtrai(1, "inutNFe").empty() && !Leitor.rExtrai(2, "infInut").empty();
    if (pedido) {
      Id = Leitor.rAtributo("Id");
      xJust = Texto(Leitor, "xJust");
    }
    std::string versaoDaResposta;
    if (!Leitor.rExtrai(1, "retInutNFe").empty()) {
      versaoDaResposta = Leitor.rAtributo("versao");
      // Raised even when the request has an infInut, so that the numbers asked for are not taken
      // for an answer. LerXml then gives false.
      if (Leitor.rExtrai(2, "infInut").empty()) throw util::ConvertError("retInutNFe sem infInut na resposta da SEFAZ");
    } else if (pedido) {
      // Extracted again, since the search for retInutNFe came in between.
      Leitor.rExtrai(1, "inutNFe");
      Leitor.rExtrai(2, "infInut");
    } else if (Leitor.rExtrai(1, "infInut").empty()) {
      return false;
    }
    ReadRootFields();
    // Set after ReadRootFields, so that the version written on retInutNFe is the one kept.
    if (!versaoDaResposta.empty()) versao = versaoDaResposta;
    ano = Inteiro(Leitor, "ano");
    CNPJ = ReadIssuerDocument(Leitor, cUF);
    Modelo = Inteiro(Leitor, "mod");
    Serie = Inteiro(Leitor, "serie");
    nNFIni = Inteiro(Leitor, "nNFIni");
    nNFFin = Inteiro(Leitor, "nNFFin");
    dhRecbto = DataHora(Leitor, "dhRecbto");
    nProt = Texto(Leitor, "nProt");
    return true;
  });
}

}  // namespace nfe
