#include "nfe/ret_cons_sit_nfe.h"

#include <algorithm>
#include <array>

#include "nfe/leitura_resposta.h"

namespace nfe {
namespace {

// Statuses of a document that has a protocol: authorised, cancelled, processed, denied.
constexpr std::array kComProtocolo = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
// Statuses of a cancelled document.
constexpr std::array kCancelada = {101, 151, 155};

template <std::size_t N>
bool Em(const std::array<int, N>& codigos, int cStat) {
  return std::find(codigos.begin(), codigos.end(), cStat) != codigos.end();
}

}  // namespace

bool TRetConsSitNFe::LerXml() {
  return LerSemExcecao([this] {
    if (Leitor.rExtrai(1, "retConsSitNFe").empty()) return false;
    versao = Leitor.rAtributo("versao");
    tpAmb = LerAmbiente(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    nRec = LerTexto(Leitor, "nRec");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    dhRecbto = LerDataHora(Leitor, "dhRecbto");
    chNfe = LerTexto(Leitor, "chNFe");
    if (Em(kComProtocolo, cStat)) LerProtocolo();
    retCancNFe.cStat = 0;
    if (Em(kCancelada, cStat)) LerCancelamento();
    LerEventos();
    return true;
  });
}

void TRetConsSitNFe::LerProtocolo() {
  const std::string protocolo = Leitor.rExtrai(1, "protNFe");
  if (protocolo.empty()) return;
  XMLprotNFe = protocolo;
  if (Leitor.rExtrai(2, "infProt").empty()) return;
  protNFe.tpAmb = LerAmbiente(Leitor);
  protNFe.verAplic = LerTexto(Leitor, "verAplic");
  protNFe.chNFe = LerTexto(Leitor, "chNFe");
  protNFe.dhRecbto = LerDataHora(Leitor, "dhRecbto");
  protNFe.nProt = LerTexto(Leitor, "nProt");
  protNFe.digVal = LerTexto(Leitor, "digVal");
  protNFe.cStat = LerInteiro(Leitor, "cStat");
  protNFe.xMotivo = LerTexto(Leitor, "xMotivo");
  protNFe.cMsg = LerInteiro(Leitor, "cMsg");
  protNFe.xMsg = LerTexto(Leitor, "xMsg");
}

void TRetConsSitNFe::LerCancelamento() {
  if (Leitor.rExtrai(1, "infCanc").empty()) return;
  retCancNFe.tpAmb = LerAmbiente(Leitor);
  retCancNFe.verAplic = LerTexto(Leitor, "verAplic");
  retCancNFe.cStat = LerInteiro(Leitor, "cStat");
  retCancNFe.xMotivo = LerTexto(Leitor, "xMotivo");
  retCancNFe.cUF = LerInteiro(Leitor, "cUF");
  retCancNFe.chNFE = LerTexto(Leitor, "chNFe");
  retCancNFe.dhRecbto = LerDataHora(Leitor, "dhRecbto");
  retCancNFe.nProt = LerTexto(Leitor, "nProt");
}

void TRetConsSitNFe::LerEventos() {
  procEventoNFe.emplace();
  for (int i = 1;; ++i) {
    const std::string evento = ExtrairItem(Leitor, 1, "procEventoNFe", i);
    if (evento.empty()) break;
    TRetEventoNFe& leitor = procEventoNFe->New().RetEventoNFe;
    leitor.Leitor.SetArquivo(evento);
    leitor.XML = evento;
    leitor.LerXml();
  }
}

}  // namespace nfe
