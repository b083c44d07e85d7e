#pragma once
// The sale screen as a till opens it for the keyboard tests: a new sale of `operador`, the
// window shown and active, the keyboard on the code field.
#include "app/ui/sale/frm_principal.h"

inline void OpenForTheKeyboard(TFrm_Principal& form, const CurrentOperator& operador) {
  form.Operador() = operador;
  form.iniciar_venda();
  form.resize(1024, 700);
  form.show();
  form.activateWindow();
  form.edtCod_Produto->setFocus();
}
