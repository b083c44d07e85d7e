#pragma once
// The item query dialog as the sale screen's commands open it: shown modally over its
// presenter until it closes (a product found in the remove mode, or Esc).
class ItemQuery;

namespace app {

class ItemQueryDialog {
 public:
  virtual ~ItemQueryDialog() = default;
  virtual void Executar(ItemQuery& consulta) = 0;
};

}  // namespace app
