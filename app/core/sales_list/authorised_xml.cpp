#include "app/core/sales_list/authorised_xml.h"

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
  std::string primeiro;
  if (!arquivos.PathNFe.empty()) {
    primeiro = util::JoinPath(arquivos.PathNFe, nome);
    if (util::FileExists(primeiro)) return primeiro;
  }
  // The component's own folder rule names the day it is given, or today when it is given none.
  for (const util::DateTime dia : {arquivos.EmissaoPathNFe ? emissao : util::DateTime(), util::DateTime()}) {
    const std::string lugar = util::JoinPath(arquivos.GetPathNFe(dia, CnpjDaChave(chave), {}, kModeloNFCe), nome);
    if (util::FileExists(lugar)) return lugar;
    if (primeiro.empty()) primeiro = lugar;
  }
  return primeiro;
}

}  // namespace app
