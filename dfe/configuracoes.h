#pragma once
// Settings tree of a fiscal-document component: five groups (general, web services,
// certificate, files, technical responsible). Setters that concern the security facade
// push their value into the owning component's facade at once.
#include <memory>
#include <string>

#include "dfe/arquivos_conf.h"
#include "dfe/certificados_conf.h"
#include "dfe/dfe_ssl_fwd.h"
#include "dfe/geral_conf.h"
#include "dfe/resptec_conf.h"
#include "dfe/webservices_conf.h"

class TZOViDFe;
namespace util {
class IniFile;
}  // namespace util

class TConfiguracoes {
 public:
  // Builds a tree of type T (this class or a descendant whose factories make its own
  // groups) and creates its groups; `owner` may be null (nothing is then forwarded).
  template <class T = TConfiguracoes>
  static std::unique_ptr<T> Criar(TZOViDFe* owner, std::string sessaoIni = {}) {
    std::unique_ptr<T> configuracoes(new T(owner, std::move(sessaoIni)));
    configuracoes->CriarGrupos();
    return configuracoes;
  }

  TConfiguracoes(TZOViDFe* owner, std::string sessaoIni) : owner_(owner), sessaoIni_(std::move(sessaoIni)) {}
  virtual ~TConfiguracoes() = default;
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  TGeralConf& Geral() const { return *geral_; }
  TWebServicesConf& WebServices() const { return *webServices_; }
  TCertificadosConf& Certificados() const { return *certificados_; }
  TArquivosConf& Arquivos() const { return *arquivos_; }
  TRespTecConf& RespTec() const { return *respTec_; }

  const std::string& SessaoIni() const { return sessaoIni_; }
  std::string ChaveCryptINI;

  TZOViDFe* Owner() const { return owner_; }
  // The owner's security facade, or null when the tree has no owner.
  IDFeSSL* SSLDoDono() const;

  // Each group copies its counterpart: general, web services, certificates, files,
  // technical responsible.
  virtual void Assign(const TConfiguracoes& origem);
  // Each group writes or reads itself, in the same order. Passwords are written only
  // when ChaveCryptINI is set, and the file is kept readable by its owner alone.
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);
  // Replaces the address table (`WebServices().Params`) by the lines of a file.
  void LerParams(const std::string& arquivo);

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeralConf();
  virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
  virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
  virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();
  virtual std::unique_ptr<TRespTecConf> CriarRespTecConf();

 private:
  void CriarGrupos();

  TZOViDFe* owner_;
  std::string sessaoIni_;
  std::unique_ptr<TGeralConf> geral_;
  std::unique_ptr<TWebServicesConf> webServices_;
  std::unique_ptr<TCertificadosConf> certificados_;
  std::unique_ptr<TArquivosConf> arquivos_;
  std::unique_ptr<TRespTecConf> respTec_;
};
