#pragma once
// Entry fields whose text turns to upper case as the operator types.
#include <QLineEdit>

void ForcarMaiusculas(QLineEdit* edit);
