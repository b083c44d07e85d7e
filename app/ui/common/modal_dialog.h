#pragma once
// The seam through which a presenter's rules open a modal form (the payments screen, the
// supervisor release, the item query), served by the Qt form `Form` shown over `parent`
// until it closes.
#include <QWidget>

#include "app/core/common/error_log.h"

namespace app {

template <typename Interface, typename Form, typename Presenter>
class QtModalDialog : public Interface {
 public:
  QtModalDialog(ErrorLog& errorLog, QWidget* parent) : errorLog_(errorLog), parent_(parent) {}
  void Executar(Presenter& presenter) override {
    Form form(presenter, errorLog_, parent_);
    form.exec();
  }

 private:
  ErrorLog& errorLog_;
  QWidget* parent_;
};

}  // namespace app
