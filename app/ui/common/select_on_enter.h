#pragma once
// Entry fields whose whole text is selected whenever the focus enters them from the
// keyboard or from the program (not from a mouse click), so what the operator types
// replaces the value shown ("0,0000", a refused login) instead of being appended to it.
// The forms' checks run when a field is left and may send the focus straight back to
// it; the field then keeps the focus, its selection and its blinking cursor.
#include <QLineEdit>

void SelecionarAoEntrar(QLineEdit* edit);

// Gives the field the focus with its text selected, also while its window waits to be
// activated again (a message box has just closed) and so sends no focus event yet.
void FocarSelecionado(QLineEdit* edit);
