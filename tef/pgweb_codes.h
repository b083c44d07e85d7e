#pragma once
// Names of the PayGo Web codes, for the TEF log and the result collection. A code a table
// does not hold is named by the table's prefix and the code in decimal ("PWINFO_1").
#include <string>

#include "tef/pgweb_api.h"
#include "tef/tef_tipos.h"

namespace tef {

std::string PwInfoName(PWINFO code);
std::string PwRetName(PWRET code);
std::string PwOperName(PWOPER code);
std::string PwCnfName(PWCNF code);
std::string PwDatName(PWDAT code);
std::string PwValName(PWVAL code);
std::string PwTypName(PWTYP code);
std::string PwDpinName(PWDPIN code);

// Whether the table holds the code: only named information items are collected after a
// transaction, and the library refuses operations and statuses it does not know.
bool PwInfoHasName(PWINFO code);
bool PwOperHasName(PWOPER code);
bool PwCnfHasName(PWCNF code);

// `Moeda` of a response from the ISO 4217 code of item PWINFO_CURRENCY: 986 (real) 0,
// 840 (dollar) 1, 978 (euro) 2, any other code its low byte.
int MoedaFromIso4217(int iso4217);

// The confirmation status a finalisation sends: confirmed automatically or manually, or
// undone for a printing, dispenser or other failure.
PWCNF PwCnfFromStatus(TZOViTEFStatusTransacao status);
// The library operation of a component operation; none and the administrative menu are both
// PWOPER_ADMIN.
PWOPER PwOperFromOperacao(TZOViTEFOperacao operacao);

}  // namespace tef
