#pragma once
// Answers shaped like the tax service's (each valid against its official schema), built
// from their parts so that tests can vary one field.
#include <string>

#include "util/datetime.h"

namespace nfe::teste {

inline constexpr const char* kChaveA = "35240511222333000181650010000001231123456788";
inline constexpr const char* kChaveB = "35240511222333000181550010000004561123456782";

// Reads `xml` with `leitor` through its read operation `ler`.
template <class Resposta>
bool Ler(Resposta& leitor, bool (Resposta::*ler)(), const std::string& xml) {
  leitor.Leitor.SetArquivo(xml);
  return (leitor.*ler)();
}

// "yyyy-mm-dd hh:nn:ss", to compare date-times read.
std::string Momento(util::DateTime dataHora);

// One answered event; `extra` goes between nSeqEvento and dhRegEvento; an empty id or
// nProt leaves that out.
std::string InfEventoResposta(const std::string& id, int cStat, const std::string& chave, const std::string& extra,
                              const std::string& dhRegEvento, const std::string& nProt);
std::string RetEvento(const std::string& infEvento);
// The batch answer (idLote 42, status 128) holding the given retEvento elements.
std::string RetEnvEvento(const std::string& retEventos);
// A registered cancellation (signed event and its answer) of that key.
std::string ProcEventoNFe(const std::string& chave, int nSeqEvento, int cStat, const std::string& nProt);

// The answer to a batch submission: status 103 with its receipt.
std::string RetEnviNFe();
std::string ProtNFe(const std::string& chave, int cStat, const std::string& nProt, const std::string& digVal);
// The answer to a receipt query holding the given protocols.
std::string RetConsReci(int cStat, const std::string& protocolos);
// The answer to a status query of kChaveA holding the given groups.
std::string RetConsSit(int cStat, const std::string& grupos);

// The answer to a service-status query, 107, holding `opcionais` after tMed.
std::string RetConsStatServ(const std::string& opcionais);
// The answer to a voiding of numbers 10 to 12 of series 1, model 65, in that state with
// that issuer's document element (CNPJ or CPF).
std::string RetInutNFe(int cStat, int cUF, const std::string& documento);
// The answer to a register query by CNPJ holding the given registrations (infCad).
std::string RetConsCad(const std::string& cnpj, const std::string& cadastros);
// One registration (infCad) of that CNPJ, active, with its address.
std::string InfCad(const std::string& cnpj, const std::string& xNome);
// The answer to a CSC administration request of that operation code holding the given
// dadosCsc groups.
std::string RetAdmCscNFCe(int cStat, const std::string& indOp, const std::string& codigos);

// The summary of an authorised document of that key (resNFe), situation 1.
std::string ResNFe(const std::string& chave);
// The summary of a cancellation of that key (resEvento) by an author with a CPF.
std::string ResEvento(const std::string& chave);
// An authorised NFC-e (nfeProc): the signed sample document with its protocol.
std::string NFeProc(int cStat);
// A docZip entry holding the bytes in Base64.
std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& bytes);
// The answer of the distribution service holding the given docZip entries.
std::string RetDistDFeInt(int cStat, const std::string& docZips);

}  // namespace nfe::teste
