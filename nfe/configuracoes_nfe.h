#pragma once
// Settings tree of the NF-e component: the common tree with an NF-e general group (model,
// layout version, the NFC-e consumer security code and its identifier, QR-code version,
// writer switches) and an NF-e files group (folders of documents, voided ranges, events).
#include <memory>
#include <string>

#include "dfe/configuracoes.h"
#include "dfe/layout/codes_events.h"
#include "dfe/layout/layout_options.h"
#include "nfe/model/nfe_codes.h"
#include "util/datetime.h"

class TGeralConfNFe : public TGeralConf {
 public:
  explicit TGeralConfNFe(TConfiguracoes& configuracoes) : TGeralConf(configuracoes) {}

  // Copies the base group and, when the source is an NF-e group too, the NF-e values
  // (model, identifier and code through their setters).
  void Assign(const TGeralConf& origem) override;
  // The base group's keys, then the NF-e keys in the tree's section. The file holds the
  // CSC, so it is kept readable by its owner alone.
  void GravarIni(util::IniFile& ini) const override;
  void LerIni(const util::IniFile& ini) override;

  pcn::TpcnModeloDF ModeloDF() const { return modeloDF_; }
  // Also sets ModeloDFCodigo: 55 or 65.
  void SetModeloDF(pcn::TpcnModeloDF value);
  int ModeloDFCodigo() const { return modeloDFCodigo_; }

  // Always six digits: the integer value of what was written (0 when it is not an
  // integer), zero-padded; a longer number is cut to its first six characters.
  const std::string& IdCSC() const { return idCSC_; }
  void SetIdCSC(const std::string& value);
  // The identifier's integer value; 0 while none is set.
  long long IdCSCNumero() const;
  // Stored without surrounding blanks.
  const std::string& CSC() const { return csc_; }
  void SetCSC(const std::string& value);

  pcn::TpcnVersaoDF VersaoDF = pcn::TpcnVersaoDF::ve400;
  bool AtualizarXMLCancelado = false;
  pcn::TpcnVersaoQrCode VersaoQRCode = pcn::TpcnVersaoQrCode::veqr200;
  bool CamposFatObrigatorios = true;
  pcn::TForcarGeracaoTag ForcarGerarTagRejeicao938 = pcn::TForcarGeracaoTag::fgtNunca;
  pcn::TForcarGeracaoTag ForcarGerarTagRejeicao906 = pcn::TForcarGeracaoTag::fgtNunca;

 private:
  pcn::TpcnModeloDF modeloDF_ = pcn::TpcnModeloDF::moNFe;
  int modeloDFCodigo_ = 55;
  std::string idCSC_;
  std::string csc_;
};

class TArquivosConfNFe : public TArquivosConf {
 public:
  explicit TArquivosConfNFe(TConfiguracoes& configuracoes) : TArquivosConf(configuracoes) {}

  // Copies the base group and, when the source is an NF-e group too, the NF-e values.
  void Assign(const TArquivosConf& origem) override;
  void GravarIni(util::IniFile& ini) const override;
  void LerIni(const util::IniFile& ini) override;

  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  std::string PathNFe;
  std::string PathInu;
  std::string PathEvento;
  std::string PathArquivoMunicipios;

  // The folders of documents, voided ranges and events, created when missing (see GetPath).
  // Modelo 55 is "NFe", 65 "NFCe", 0 the component's own model, any other none.
  std::string GetPathNFe(util::DateTime Data = {}, const std::string& CNPJ = {}, const std::string& IE = {},
                         int Modelo = 0);
  std::string GetPathInu(const std::string& CNPJ = {}, const std::string& IE = {});
  // With AdicionarLiteral, the event type's name ("Cancelamento", "CCe"...) is one more folder.
  std::string GetPathEvento(pcn::TpcnTpEvento tipoEvento, const std::string& CNPJ = {}, const std::string& IE = {},
                            util::DateTime Data = {});
};

class TConfiguracoesNFe : public TConfiguracoes {
 public:
  static constexpr const char* kSessaoIni = "NFe";
  static constexpr const char* kResourceName = "ZOViNFeServicos";

  // The tree with its NF-e groups, section "NFe" and the embedded address table of the NF-e.
  static std::unique_ptr<TConfiguracoesNFe> Criar(TZOViDFe* owner);

  TConfiguracoesNFe(TZOViDFe* owner, std::string sessaoIni) : TConfiguracoes(owner, std::move(sessaoIni)) {}

  TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
  TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

 protected:
  std::unique_ptr<TGeralConf> CriarGeralConf() override;
  std::unique_ptr<TArquivosConf> CriarArquivosConf() override;
};
