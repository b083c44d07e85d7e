#pragma once
// The seams through which the product register's rules open their modal forms: the NCM and
// package registers (shown over their presenter until closed) and the product list
// report's preview. Tests answer them with fakes.
namespace app {

class SimpleRegister;
struct ProductListReport;

class RegisterDialog {
 public:
  virtual ~RegisterDialog() = default;
  virtual void Executar(SimpleRegister& cadastro) = 0;
};

class ProductReportDialog {
 public:
  virtual ~ProductReportDialog() = default;
  virtual void Executar(const ProductListReport& relatorio) = 0;
};

// The dialogs the product register opens.
struct ProductRegisterDialogs {
  RegisterDialog& ncm;
  RegisterDialog& embalagem;
  ProductReportDialog& relatorio;
};

}  // namespace app
