#pragma once
// The company configuration form (TFrm_Configuracao_Empresa, "Configurações do Sistema"), a
// thin shell over app::CompanyConfiguration, embedded in the sale screen in place of the sale
// panels. Two pages ("DADOS DA EMPRESA", "CONFIGURAÇÃO ADICIONAL": tax regime, next NFC-e
// number, logo with its preview, the NFC-e settings, the operator panel) enabled only while
// editing, and a right-hand bar: F2 save, F3 edit, F4 cancel, "FECHAR TELA" (also Esc). When
// it closes it tells its host through OnFechar, which removes it.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/core/common/error_log.h"
#include "app/core/registers/company_configuration.h"
#include "app/core/registers/dm_empresa.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/registers/file_chooser.h"

class TFrm_Configuracao_Empresa : public QWidget {
 public:
  TFrm_Configuracao_Empresa(std::unique_ptr<app::CompanyConfiguration> configuracao, app::FileChooser& arquivos,
                            ErrorLog& errorLog, QWidget* parent = nullptr);

  // FormShow and, as the sale screen opens it, btnEditarClick.
  void FormShow();
  void btnEditarClick();
  app::CompanyConfiguration& Configuracao() { return *configuracao_; }

  // Called once the form closed; the host takes it away.
  std::function<void()> OnFechar;

  QTabWidget* pgcConfiguracao;
  std::array<QLineEdit*, app::kCamposEmpresa.size()> edtEmpresa;  // in the order of kCamposEmpresa
  QLineEdit* edtCod_IBGE;
  QButtonGroup* rgbRegime;
  QLineEdit* edtNumeroNFCe;
  QLineEdit* edtLogo;
  QPushButton* btnLogo;
  QLabel* imgLogo;
  QLineEdit* edtCertificado;
  QPushButton* btnCertificado;
  QLineEdit* edtSenha_Cert;
  QLineEdit* edtCSC;
  QLineEdit* edtIDToken;
  QLineEdit* edtSerieNFCe;
  QPushButton* btnOpenPathXML;
  QGroupBox* pnlLogin;
  QLineEdit* edtLogin;
  QLineEdit* edtSenha;
  QPushButton* btnGravar;
  QPushButton* btnEditar;
  QPushButton* btnCancelar;
  QPushButton* btnFechar;

 private:
  QWidget* BuildCompanyPage();
  QWidget* BuildSettingsPage();
  void Bind();
  bool Ler();
  void Show();
  void edtLogoAfterDialog();
  // Asks for the file of `campo` through the chooser; a cancelled dialog leaves it.
  void Escolher(const char* titulo, const char* filtro, std::string& campo);

  std::unique_ptr<app::CompanyConfiguration> configuracao_;
  app::FileChooser& arquivos_;
  QString logoMostrado_;
  app::FormBinding binding_;
};
