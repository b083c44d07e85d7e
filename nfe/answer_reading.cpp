#include "nfe/answer_reading.h"

#include "nfe/model/nfe_reader_fields.h"

namespace nfe {

std::string ExtractItem(pcn::TLeitor& leitor, int nivel, std::string_view tag, int item) {
  return leitor.rExtrai(nivel, tag, "", item);
}

void ReadSignature(pcn::TLeitor& leitor, pcn::TSignature& signature) {
  using namespace pcn::leitura;
  signature.URI = leitor.rAtributo("URI", "Reference");
  signature.DigestValue = Texto(leitor, "DigestValue");
  signature.SignatureValue = Texto(leitor, "SignatureValue");
  signature.X509Certificate = Texto(leitor, "X509Certificate");
}

bool SefazAnswer::ReadRoot(std::string_view root) {
  Leitor.SetGrupo(Leitor.Arquivo());
  if (Leitor.rExtrai(1, root).empty()) return false;
  ReadRootFields();
  return true;
}

void SefazAnswer::ReadRootFields() {
  using namespace pcn::leitura;
  versao = Leitor.rAtributo("versao");
  tpAmb = Codigo(Leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  verAplic = Texto(Leitor, "verAplic");
  cStat = Inteiro(Leitor, "cStat");
  xMotivo = Texto(Leitor, "xMotivo");
  cUF = Inteiro(Leitor, "cUF");
}

}  // namespace nfe
