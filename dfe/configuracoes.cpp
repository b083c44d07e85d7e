/*
 * Creates the settings groups, copies one tree into another and loads the address table from a
 * file. The groups come from virtual factories, so a descendant can supply its own types, and the
 * group accessors may be used only after CriarGrupos has run.
 */
#include "dfe/configuracoes.h"

#include "dfe/base/dfe_exception.h"
#include "dfe/zovidfe.h"
#include "util/files.h"

// Called by Criar after construction, because virtual calls made inside the constructor would not
// reach a descendant's factories.
void TConfiguracoes::CriarGrupos() {
  geral_ = CriarGeralConf();
  webServices_ = CriarWebServicesConf();
  certificados_ = CriarCertificadosConf();
  arquivos_ = CriarArquivosConf();
  respTec_ = CriarRespTecConf();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf() { return std::make_unique<TGeralConf>(*this); }

std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf() {
  return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf() {
  return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf() { return std::make_unique<TArquivosConf>(*this); }

std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTecConf() { return std::make_unique<TRespTecConf>(*this); }

IDFeSSL* TConfiguracoes::SSLDoDono() const { return owner_ != nullptr ? &owner_->SSL() : nullptr; }

void TConfiguracoes::Assign(const TConfiguracoes& origem) {
  // Owner, SessaoIni and ChaveCryptINI are not copied; the target keeps its own.
  Geral().Assign(origem.Geral());
  WebServices().Assign(origem.WebServices());
  Certificados().Assign(origem.Certificados());
  Arquivos().Assign(origem.Arquivos());
  RespTec().Assign(origem.RespTec());
}

void TConfiguracoes::LerParams(const std::string& arquivo) {
  // Checked first, so a missing file leaves the current table untouched.
  if (!util::FileExists(arquivo)) throw EZOViDFeException("Arquivo de Parâmetro não encontrado: " + arquivo);
  WebServices().DefinirParamsDeTexto(util::ReadTextFile(arquivo));
}
