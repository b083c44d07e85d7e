#pragma once
// The product register (TFrm_Cad_Rapido_Produto, "CADASTRO DE PRODUTOS"), a thin shell over
// app::ProductRegister: the tab "LISTA DE PRODUTOS" (search bar, grid with alternate rows
// shaded, F5 reports, F4 delete, F2 new, F3 edit) and the tab "CADASTRO DO PRODUTO" (the
// product's fields, its "IMPOSTOS" tab, the NCM and package lookups with their registers,
// F6 save, F7 cancel), one enabled at a time. Esc closes it; Enter moves to the next field.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "app/core/common/error_log.h"
#include "app/core/registers/product_register.h"
#include "app/ui/common/db_result_model.h"
#include "app/ui/common/form_binding.h"

class TFrm_Cad_Rapido_Produto : public QDialog {
 public:
  // The grid's alternate rows (15790062 as the shop's forms give it).
  static constexpr QRgb kCorLinhaAlternada = qRgb(238, 239, 240);

  TFrm_Cad_Rapido_Produto(app::ProductRegister& cadastro, ErrorLog& errorLog, QWidget* parent = nullptr);

  QTabWidget* pgcProduto;
  QWidget* tbsLista;
  QWidget* tbsCadastro;
  // The list.
  QComboBox* cbxIndice;
  QLineEdit* edtCampo;
  QPushButton* btnPesquisar;
  QTableView* dbgLista;
  QPushButton* btnRelatorios;
  QPushButton* btnExcluir;
  QPushButton* btnCadastrar;
  QPushButton* btnEditar;
  QPushButton* btnFechar;
  // The product's page.
  QLineEdit* edtCodigo;
  QLineEdit* edtCodBarras;
  QLineEdit* edtDescricao;
  QComboBox* cbxNCM;
  QPushButton* btnNCM;
  QLineEdit* edtEmbalagem;
  QComboBox* cbxEmbalagem;
  QPushButton* btnEmbalagem;
  QLabel* lblDataCadastro;
  QLineEdit* edtCompra;
  QLineEdit* edtVenda;
  QLineEdit* edtCusto;
  QCheckBox* cbxInativoVenda;
  QLineEdit* edtCST;
  QLineEdit* edtICMS;
  QLineEdit* edtIPI;
  QLineEdit* edtPIS;
  QLineEdit* edtCofins;
  QLineEdit* edtCSTPIS;
  QLineEdit* edtCSTCofins;
  QLineEdit* edtIBPT;
  QLineEdit* edtCEST;
  QCheckBox* cbxNormal;
  QCheckBox* cbxSubstituido;
  QPushButton* btnGravar;
  QPushButton* btnCancelar;
  QPushButton* btnFechar2;

 private:
  QWidget* BuildList();
  QWidget* BuildPage();
  void Bind();
  bool Ler();
  void Show();

  app::ProductRegister& cadastro_;
  db::ResultModel lista_;
  app::FormBinding binding_;
};
