#pragma once
// The sale screen's start sequence with the demo operator CAIXA1 (password 1234) typing
// the login at the login form as soon as it shows.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/ui/sale/frm_principal.h"
#include "app/ui/start/frm_login.h"

inline bool StartAsCaixa1(TFrm_Principal& form, TFrm_Login& login) {
  QTimer::singleShot(0, &login, [&login] {
    QApplication::setActiveWindow(&login);
    login.edtUsuario->setFocus();
    QTest::keyClicks(login.edtUsuario, "caixa1");
    QTest::keyClick(login.edtUsuario, Qt::Key_Return);
    QTest::keyClicks(login.edtSenha, "1234");
    QTest::keyClick(login.edtSenha, Qt::Key_Return);
  });
  return form.FormShow(login);
}
