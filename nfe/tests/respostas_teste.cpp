#include "respostas_teste.h"

#include "mensagens_teste.h"

namespace nfe::teste {
namespace {

constexpr const char* kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

}  // namespace

std::string Momento(util::DateTime dataHora) { return dataHora.Format("yyyy-mm-dd hh:nn:ss"); }

std::string InfEventoResposta(const std::string& id, int cStat, const std::string& chave, const std::string& extra,
                              const std::string& dhRegEvento, const std::string& nProt) {
  return "<infEvento" + (id.empty() ? std::string() : " Id=\"" + id + "\"") +
         "><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Motivo " + std::to_string(cStat) + "</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>" +
         extra + "<dhRegEvento>" + dhRegEvento + "</dhRegEvento>" +
         (nProt.empty() ? std::string() : "<nProt>" + nProt + "</nProt>") + "</infEvento>";
}

std::string RetEvento(const std::string& infEvento) {
  return "<retEvento versao=\"1.00\">" + infEvento + "</retEvento>";
}

std::string RetEnvEvento(const std::string& retEventos) {
  return std::string("<retEnvEvento ") + kNamespace +
         " versao=\"1.00\"><idLote>42</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
         "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" +
         retEventos + "</retEnvEvento>";
}

std::string ProcEventoNFe(const std::string& chave, int nSeqEvento, int cStat, const std::string& nProt) {
  return ProcEvento(CancelamentoAssinado(chave, nSeqEvento),
                    RetEvento(InfEventoResposta("", cStat, chave, "", "2024-05-10T15:00:02-03:00", nProt)));
}

std::string RetEnviNFe() {
  return std::string("<retEnviNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>103</cStat>"
         "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>2024-05-10T14:00:01-03:00</dhRecbto>"
         "<infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec></retEnviNFe>";
}

std::string ProtNFe(const std::string& chave, int cStat, const std::string& nProt, const std::string& digVal) {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt +
         "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave +
         "</chNFe><dhRecbto>2024-05-10T14:00:02-03:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>" + digVal +
         "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
         "</infProt></protNFe>";
}

std::string RetConsReci(int cStat, const std::string& protocolos) {
  return std::string("<retConsReciNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000012345</nRec>"
         "<cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2024-05-10T14:00:03-03:00</dhRecbto><cMsg>12</cMsg><xMsg>Mensagem ao contribuinte</xMsg>" +
         protocolos + "</retConsReciNFe>";
}

std::string RetConsSit(int cStat, const std::string& grupos) {
  return std::string("<retConsSitNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF><dhRecbto>2024-05-10T16:00:00-03:00</dhRecbto><chNFe>" +
         kChaveA + "</chNFe>" + grupos + "</retConsSitNFe>";
}

}  // namespace nfe::teste
