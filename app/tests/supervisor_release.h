#pragma once
// The supervisor release dialog answered by the demo shop's SUPERVISOR (password 9999),
// typed key by key into its fields.
#include <QLineEdit>
#include <QTest>

#include "app/ui/sale/frm_liberar.h"

// Gives `field` the keyboard, types `text` and Enter.
inline void TypeInto(QLineEdit* field, const char* text) {
  field->setFocus();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

inline void AnswerAsSupervisor(TFrm_Liberar* release) {
  TypeInto(release->edtUsuario, "SUPERVISOR");
  TypeInto(release->edtSenha, "9999");
}
