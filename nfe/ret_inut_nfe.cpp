#include "nfe/ret_inut_nfe.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

std::string ReadIssuerDocument(pcn::TLeitor& leitor, int cUF) {
  return cUF == kUFInutilizacaoComCPF ? leitor.rCampoCNPJCPF() : pcn::leitura::Texto(leitor, "CNPJ");
}

bool TRetInutNFe::LerXml() {
  return ReadWithoutRaising(failure, "retInutNFe", [this] {
    using namespace pcn::leitura;
    Leitor.SetGrupo(Leitor.Arquivo());
    if (!Leitor.rExtrai(1, "inutNFe").empty()) Id = Leitor.rAtributo("Id");
    if (Leitor.rExtrai(1, "retInutNFe").empty() && Leitor.rExtrai(1, "infInut").empty()) return false;
    ReadRootFields();
    ano = Inteiro(Leitor, "ano");
    CNPJ = ReadIssuerDocument(Leitor, cUF);
    Modelo = Inteiro(Leitor, "mod");
    Serie = Inteiro(Leitor, "serie");
    nNFIni = Inteiro(Leitor, "nNFIni");
    nNFFin = Inteiro(Leitor, "nNFFin");
    dhRecbto = DataHora(Leitor, "dhRecbto");
    nProt = Texto(Leitor, "nProt");
    if (!Leitor.rExtrai(1, "infInut").empty()) xJust = Texto(Leitor, "xJust");
    return true;
  });
}

}  // namespace nfe
