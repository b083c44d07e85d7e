#include "app/core/sales_list/authorised_xml.h"

#include <vector>

#include "nfe/nfe_component.h"
#include "util/files.h"

namespace app {

namespace {

constexpr int kModeloNFCe = 65;

// The issuer's CNPJ inside an access key: its digits 7 to 20.
std::string CnpjDaChave(const std::string& chave) { return chave.size() >= 20 ? chave.substr(6, 14) : std::string(); }

}  // namespace

std::string ArquivoNFCeAutorizada(TZOViNFe& componente, const std::string& chave, util::DateTime emissao) {
  TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
  const std::string nome = chave + "-nfe.xml";
  std::vector<std::string> lugares;
  if (!arquivos.PathNFe.empty()) lugares.push_back(util::JoinPath(arquivos.PathNFe, nome));
  // The component's own folder rule names the day it is given, or today when it is given none.
  for (const util::DateTime dia : {arquivos.EmissaoPathNFe ? emissao : util::DateTime(), util::DateTime()}) {
    lugares.push_back(util::JoinPath(arquivos.GetPathNFe(dia, CnpjDaChave(chave), {}, kModeloNFCe), nome));
  }
  for (const std::string& lugar : lugares)
    if (util::FileExists(lugar)) return lugar;
  return lugares.front();
}

}  // namespace app
