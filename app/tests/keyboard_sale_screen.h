#pragma once
// The sale screen as a till opens it for the keyboard tests: the operator's cash register
// open (the demo shop controls it), a new sale of `operador`, the window shown and active,
// the keyboard on the code field.
#include "app/core/tests/open_register.h"
#include "app/db/db_connection.h"
#include "app/ui/sale/frm_principal.h"

inline void OpenForTheKeyboard(TFrm_Principal& form, db::Connection& connection, const CurrentOperator& operador) {
  form.Operador() = operador;
  OpenRegister(connection, operador.ven_id);
  form.iniciar_venda();
  form.resize(1024, 700);
  form.show();
  form.activateWindow();
  form.edtCod_Produto->setFocus();
}
