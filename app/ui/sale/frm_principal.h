#pragma once
// The sale screen: the program's main window, borderless and maximised, driven from the
// keyboard. It shows the open sale (items, totals, client, panels) and the product
// entry fields, and forwards its keys and field events to SaleScreen, which holds the
// sale's rules, F2 to SaleFinisher, which ends the sale through the payments screen,
// the ticket or the NFC-e, and F4, F10 and Ctrl+F10 to GuardedSaleCommands, which ask the
// permissions through the supervisor release dialog, and Ctrl+L to the sales list
// (app::SalesList); Ctrl+G opens the drawer (app::SaleDrawer), F11 reads the scale
// (app::SaleScale), F1 shows the shortcut panel and the top bar's buttons start the remote
// support and the update (app::SupportCommands); the closing rules and the grid widths from
// CONFIGRID.INI live here (the product column's as its least: it takes the room the others
// leave).
// The presenters and what they work with belong to the checkout's wiring unit
// (app::Checkout), which hands them over as Parts.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/cash/cash_register.h"
#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/peripherals/sale_drawer.h"
#include "app/core/peripherals/sale_scale.h"
#include "app/core/sale/guarded_sale_commands.h"
#include "app/core/sale/product_chooser.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/sales_list/sales_list.h"
#include "app/core/support/support_commands.h"
#include "app/core/tef/tef_screen.h"
#include "app/db/db_connection.h"
#include "app/ui/common/db_result_model.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/registers/cadastros.h"
#include "app/ui/start/frm_login.h"

class TFrm_Principal : public QMainWindow {
 public:
  static constexpr std::array<int, 5> kLarguraProjeto = {60, 300, 60, 85, 95};
  static constexpr std::array<int, 5> kLarguraPadraoArquivo = {60, 350, 60, 85, 95};

  // What the screen works with; the wiring unit owns every part.
  struct Parts {
    std::string shopFolder;
    ErrorLog& errorLog;
    Prompter& prompter;
    db::Connection& vendas;  // the connection of the sale tables (uniConexao); it may open later, at login
    CurrentOperator& operador;
    ProductChooser& chooser;  // the quick search, also of F5's item query
    SaleScreen& venda;
    app::SaleFinisher& fechamento;
    app::GuardedSaleCommands& comandos;
    app::NfceIssuer& nfce;        // its documents left without an answer are settled at start
    app::DialogParent& dialogos;  // the presenters' dialogs open over this screen
    app::CashRegister& caixa;     // F6, F7, F8 and F9
    app::SalesList& listaVendas;  // Ctrl+L (ListarVendas1Click)
    app::TefScreen& tef;          // the TEF form: its administrative menu
    app::Cadastros& cadastros;    // the registers and the company configuration

    // The drawer (Ctrl+G) and the scale (F11), set up at start; the top bar's remote-support
    // and update buttons.
    app::SaleDrawer& gaveta;
    app::SaleScale& balanca;
    app::SupportCommands& suporte;
  };

  explicit TFrm_Principal(const Parts& parts, QWidget* parent = nullptr);

  // The show sequence: the login first (false when it ended the program), then the
  // first sale.
  bool FormShow(TFrm_Login& login);
  // Shows the login form modally; on acceptance its operator becomes the current one.
  bool efetuar_login(TFrm_Login& login);
  void configurar_grade();

  // The sale commands of the screen (the rules are SaleScreen's).
  void iniciar_venda();
  bool verificar_ItemDevolucao();
  util::Currency Consultar_EstoqueServer(const std::string& aProID);

  // The TEF's administrative menu (btnTEF_ADM), shown when the configuration turns TEF on.
  void btnTEF_ADMClick();
  // Shows btnTEF_ADM exactly when NFCE_ATIVAR_TEF is on; a failure is logged ("Falha ao
  // Ocultar Campos") and leaves the button as it was.
  void MostrarBotaoTEF();

  // The start sequence's logo: the company's (or logo.bmp of the shop folder) in imgLogo,
  // then the TEF button. A failure is logged ("Falha ao Ocultar Campos").
  void carregar_logo();
  // F1: shows or hides the shortcut panel.
  void btnF1Click();

  CurrentOperator& Operador() { return operador_; }
  db::ResultModel& ItemModel() { return itemModel_; }
  SaleScreen& Venda() { return venda_; }

  QLabel* lblUsuario;
  QLabel* lblIDVenda;
  QLineEdit* edtCod_Produto;
  QLineEdit* edtProduto;
  QLineEdit* edtQtd_Produto;
  QLineEdit* edtVlr_Produto;
  QLineEdit* edtTotal;
  QWidget* pnlDesconto;
  QLineEdit* edtTotal_Desconto;
  QWidget* pnlCliente;
  QPushButton* btnCod_Cliente;
  QLabel* lblCod_Cliente;
  QLabel* lblCliente;
  QLabel* lblDocumento;
  QLabel* lblNFCe;
  QWidget* pnlMsgUsuario;
  QLabel* lblmsgUsuario;
  QWidget* pnlPromo;
  QLabel* lblProduto;
  QTableView* dbgPromocao;
  QTableView* dbgItem;
  QPlainTextEdit* memHistorico;
  QCheckBox* cbxConsultaEstoque;
  QPushButton* btnTEF_ADM;
  QLabel* imgLogo;
  QWidget* pnlAtalhos;
  QWidget* pnlHelp;
  QPushButton* btnAny;
  QPushButton* btnAmmyy;
  QPushButton* btnAtualizar;

  // The registers and the company configuration: the form takes pnlCentral's place of the
  // item grid (pnlItemGrid) and the entry panel (pnlLeft) while it is shown.
  void CadastroProduto1Click();
  void btnConfiguracaoClick();
  void recarregar_logo(const std::string& arquivo);
  QWidget* pnlCentral;
  QWidget* pnlItemGrid;
  QWidget* pnlLeft;
  QPushButton* btnConfiguracao;
  TFrm_Configuracao_Empresa* Configuracao() const { return configuracao_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildEntryPanel(QWidget* parent);
  void Bind();
  void BuildMenu();
  void btnF5Click();
  // The top bar's buttons of the remote support and the update.
  void MontarBotoesSuporte(QWidget* top, QHBoxLayout* layout);
  // Every field event and command of SaleScreen runs through the binding, with the
  // fields read before (false: the typed price was refused) and the screen shown after.
  bool LerCampos();
  void MostrarVenda();
  void MostrarOperador();
  void FecharConfiguracao();

  std::string shopFolder_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  db::Connection& vendas_;
  CurrentOperator& operador_;
  ProductChooser& chooser_;
  SaleScreen& venda_;
  app::SaleFinisher& fechamento_;
  app::GuardedSaleCommands& comandos_;
  app::NfceIssuer& nfce_;
  app::CashRegister& caixa_;
  app::TefScreen& tef_;
  db::ResultModel itemModel_;
  db::ResultModel promoModel_;
  app::FormBinding binding_;
  app::SalesList& listaVendas_;
  app::Cadastros& cadastros_;
  TFrm_Configuracao_Empresa* configuracao_ = nullptr;
  std::vector<QAction*> acoesDesligadas_;  // the screen's keys, off while the configuration is shown

  app::SaleDrawer& gaveta_;
  app::SaleScale& balanca_;
  app::SupportCommands& suporte_;
  // The menu's actions by their text, for the shortcut panel's buttons.
  std::map<std::string, QAction*> acoes_;
};
