#pragma once
// The sales list as the sale screen opens it (Ctrl+L): shown modally over its presenter
// until the operator closes it.
namespace app {

class SalesList;

class SalesListDialog {
 public:
  virtual ~SalesListDialog() = default;
  virtual void Executar(SalesList& lista) = 0;
};

}  // namespace app
