#pragma once
// The company configuration form (TFrm_Configuracao_Empresa) without its widgets: the shop's
// row (name, CNPJ, address, contacts, tax regime, logo), the next NFC-e number, the five keys
// of the NFC-e settings file a shop fills in, and the logged operator's login and password.
// It opens read-only; "Editar" (F3) and "Gravar" (F2) alternate; closing while editing saves
// first, and a save that does not go through keeps the form open. Nothing is written unless
// every field passed its checks: a CPF or CNPJ with valid check digits (not all one digit),
// texts that fit their columns, an NFC-e number and series that are numbers. An NFC-e number
// not above the highest already issued is saved only when the operator confirms it. The
// settings file (the NFC-e reader's file name) keeps its other keys and is written readable
// by its owner only; the operator edited is the logged one, found by key.
#include <optional>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/registers/dm_empresa.h"
#include "app/core/registers/launcher.h"
#include "app/db/db_connection.h"

namespace app {

class CompanyConfiguration {
 public:
  CompanyConfiguration(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog, std::string shopFolder,
                       CurrentOperator& operador, Launcher& launcher);

  void carregar_configuracao();  // FormShow
  void btnEditarClick();         // F3
  void btnCancelarClick();       // F4
  void btnGravarClick();         // F2
  void btnFecharClick();         // "FECHAR TELA", "Sair", Esc
  void edtCod_IBGEExit();
  void btnOpenPathXMLClick();  // "ABRIR PASTA DO XML"
  // The IBGE code of the typed state and city into "COD. IBGE", while editing; accents and
  // case are ignored. A city the table lacks keeps the typed code, with a warning.
  void localizar_codigo_IBGE();
  // A CPF of 11 digits or a CNPJ of 14 with valid check digits, not all one digit repeated.
  static bool documento_valido(const std::string& documento);

  // The fields of the form.
  CompanyFields empresa;
  std::string edtNumeroNFCe;  // "Numero NFCe"
  std::string edtLogo;
  std::string edtCertificado;  // the NFC-e settings file's Certificado/Caminho
  std::string edtSenha_Cert;   // Certificado/Senha
  std::string edtCSC;          // Geral/Token
  std::string edtIDToken;      // Geral/IdToken
  std::string edtSerieNFCe;    // Geral/SerieNota
  // The operator panel: shown when the logged operator's row was found.
  bool pnlLoginVisivel = false;
  std::string edtLogin;
  std::string edtSenha;
  int lblVen_ID = 0;

  // Whether the fields may be changed ("F2" enabled, "F3" disabled).
  bool Editando() const { return editando_; }
  // The NFC-e settings file the keys are read from and written to.
  std::string ArquivoNFCe() const;
  // Whether the last event closes the form; cleared by the call.
  bool TakeCloseRequest();

 private:
  void AbrirTabelas();
  void Reabrir(bool editando, const char* falha);
  // btnGravarClick's save; true when everything was written.
  bool Gravar();
  bool gravar_ao_fechar();
  CompanySave Conferir();

  db::Connection& connection_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  std::string shopFolder_;
  CurrentOperator& operador_;
  Launcher& launcher_;
  TdmEmpresa dm_;
  CompanyRow lida_;              // the row as read
  std::optional<int> notaLida_;  // NFCE_NOTA as read
  bool editando_ = false;
  bool fechar_ = false;
};

}  // namespace app
