#pragma once
// Product descriptions the back office may store that would break a line shown to the operator
// or turn it around, each with the one line of plain text the checkout shows and prints of it;
// and those descriptions as products of a shop database.
#include <string>
#include <vector>

#include "app/db/db_connection.h"

namespace saletest {

struct OddDescription {
  const char* name;
  std::string stored;
  std::string shown;
};

inline const std::vector<OddDescription>& OddDescriptions() {
  static const std::vector<OddDescription> descriptions = {
      {"a line separator", "ARROZ TIPO 1\u2028PACOTE 5KG", "ARROZ TIPO 1 PACOTE 5KG"},
      {"a right-to-left override", "FEIJAO \u202ECARIOCA\u202C 1KG", "FEIJAO CARIOCA 1KG"},
      {"a C1 control", "CAFE\u009BTORRADO 500G", "CAFE TORRADO 500G"},
      {"a tab", "LEITE\tINTEGRAL 1L", "LEITE INTEGRAL 1L"},
      {"a line break", "ACUCAR\r\nCRISTAL 1KG", "ACUCAR CRISTAL 1KG"},
      {"markup", "<b>OLEO</b> DE <font color=\"red\">SOJA</font>", "<b>OLEO</b> DE <font color=\"red\">SOJA</font>"},
  };
  return descriptions;
}

// The internal code (and PRO_ID) of the product AddOddProducts makes of row `row`.
inline std::string OddProductCode(std::size_t row) { return std::to_string(9100 + row); }

// Each odd description as a product sold at 5.00.
inline void AddOddProducts(db::Connection& connection) {
  for (std::size_t row = 0; row < OddDescriptions().size(); ++row) {
    const std::string code = OddProductCode(row);
    connection.Execute(
        "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO, PRO_VLR_VENDA) "
        "VALUES (?, 1, 1, ?, ?, 5)",
        {std::stoi(code), code, OddDescriptions()[row].stored});
  }
}

}  // namespace saletest
