#pragma once
// The shop's logo, as the sale screen and the ticket show it: LOGOTIPO of the company row
// when it names a file that exists, else "logo.bmp" in the shop folder when it exists,
// else none.
#include <string>

#include "app/db/db_connection.h"

// The logo file for a LOGOTIPO value; empty for none.
std::string LogoDaLoja(const std::string& logotipo, const std::string& shopFolder);

// The logo file for the first company row (none without a row).
std::string LogoDaEmpresa(db::Connection& connection, const std::string& shopFolder);
