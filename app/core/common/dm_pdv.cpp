/*
 * Runs one statement for a form and turns an exception into an error report and false.
 */
#include "app/core/common/dm_pdv.h"

#include <exception>

bool TdmPDV::executar_comandoSQL(std::string_view vSQL, std::string_view vTipo, const db::Params& params) {
  // Emptied first, so neither a failed statement nor an "E" one leaves an earlier query's rows
  // behind.
  qAux_ = db::ResultSet();
  try {
    db::ResultSet rows = connection_.Execute(vSQL, params);
    if (vTipo != "E") qAux_ = std::move(rows);
    return true;
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Executar SQL", e.what());
    return false;
  }
}
