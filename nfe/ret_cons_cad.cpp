/*
 * Reads a taxpayer-register answer by walking down its levels with one shared reader. LerXML takes
 * the status fields from infCons, then visits each infCad and has LerCadastro fill a new list
 * item. Every extraction changes the group that later field reads see, so the fields of a level
 * are read before going deeper. LerDocumentos serves both levels and writes to the same two
 * members.
 */
#include "nfe/ret_cons_cad.h"

#include "nfe/answer_reading.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace nfe {
namespace {

// The field trimmed and, when not empty, zero-filled on the left to `digitos`.
std::string Documento(pcn::TLeitor& leitor, std::string_view tag, int digitos) {
  const std::string texto = util::Trim(pcn::leitura::Texto(leitor, tag));
  // A text already long enough is returned uncut; with 14 digits wanted, one of 13 gets a single
  // leading zero.
  if (texto.empty() || static_cast<int>(texto.size()) >= digitos) return texto;
  return util::PreencherAEsquerda(texto, digitos, '0');
}

}  // namespace

bool TRetConsCad::LerXML() {
  return ReadWithoutRaising(failure, "infCons", [this] {
    using namespace pcn::leitura;
    // Levels: 1 the answer, 2 its infCons, 3 each registration (infCad).
    if (Leitor.rExtrai(1, "retConsCad").empty()) return false;
    // The attribute belongs to retConsCad, so it is read before infCons becomes the current group.
    versao = Leitor.rAtributo("versao");
    if (Leitor.rExtrai(2, "infCons").empty()) return false;
    LerDocumentos();
    verAplic = Texto(Leitor, "verAplic");
    cStat = ReadStatus(Leitor, "cStat");
    xMotivo = Texto(Leitor, "xMotivo");
    UF = Texto(Leitor, "UF");
    IE = Texto(Leitor, "IE");
    dhCons = DataHora(Leitor, "dhCons");
    cUF = Inteiro(Leitor, "cUF");
    bool achou = false;
    for (int i = 1; !Leitor.rExtrai(3, "infCad", "", i).empty(); ++i) {
      achou = true;
      LerCadastro(InfCad.New());
    }
    // Callers can therefore read the first item even when no registration was found.
    if (!achou) InfCad.New();
    return true;
  });
}

void TRetConsCad::LerDocumentos() {
  CNPJ = Documento(Leitor, "CNPJ", 14);
  CPF = Documento(Leitor, "CPF", 11);
}

void TRetConsCad::LerCadastro(TInfCadCollectionItem& cadastro) {
  using namespace pcn::leitura;
  // This overwrites the answer's own CNPJ and CPF with those of the current registration, then
  // copies them into the item.
  LerDocumentos();
  cadastro.CNPJ = CNPJ;
  cadastro.CPF = CPF;
  cadastro.IE = Texto(Leitor, "IE");
  cadastro.UF = Texto(Leitor, "UF");
  cadastro.cSit = Inteiro(Leitor, "cSit");
  cadastro.indCredNFe = Inteiro(Leitor, "indCredNFe");
  cadastro.indCredCTe = Inteiro(Leitor, "indCredCTe");
  cadastro.xNome = Texto(Leitor, "xNome");
  cadastro.xFant = Texto(Leitor, "xFant");
  cadastro.xRegApur = Texto(Leitor, "xRegApur");
  cadastro.CNAE = Inteiro(Leitor, "CNAE");
  cadastro.dIniAtiv = Data(Leitor, "dIniAtiv");
  cadastro.dUltSit = Data(Leitor, "dUltSit");
  cadastro.dBaixa = Data(Leitor, "dBaixa");
  cadastro.IEUnica = Texto(Leitor, "IEUnica");
  cadastro.IEAtual = Texto(Leitor, "IEAtual");
  // Level 4: the registration's address.
  if (Leitor.rExtrai(4, "ender").empty()) return;
  // Without an ender group these fields keep the empty or zero defaults of the new item.
  cadastro.xLgr = Texto(Leitor, "xLgr");
  cadastro.nro = Texto(Leitor, "nro");
  cadastro.xCpl = Texto(Leitor, "xCpl");
  cadastro.xBairro = Texto(Leitor, "xBairro");
  cadastro.cMun = Inteiro(Leitor, "cMun");
  cadastro.xMun = Texto(Leitor, "xMun");
  cadastro.CEP = Inteiro(Leitor, "CEP");
}

}  // namespace nfe
