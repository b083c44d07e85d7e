#pragma once
// The checkout's main data module: the auxiliary query `qAux` and the one routine that
// runs a single statement on the sale connection for the forms.
#include <string_view>

#include "app/core/common/error_log.h"
#include "app/db/db_connection.h"
#include "app/db/db_result_set.h"

class TdmPDV {
 public:
  TdmPDV(db::Connection& uniConexao, ErrorLog& errorLog) : connection_(uniConexao), errorLog_(errorLog) {}

  // Runs `vSQL` with its bound parameters: "E" executes it, any other letter opens it
  // and leaves its rows in qAux. A failure is reported through registrar_erro ("PDV",
  // "Falha Executar SQL") and returned as false, with qAux empty, so the caller stops.
  bool executar_comandoSQL(std::string_view vSQL, std::string_view vTipo, const db::Params& params = {});

  // The rows of the last open; replaced by the next call.
  const db::ResultSet& qAux() const { return qAux_; }

 private:
  db::Connection& connection_;
  ErrorLog& errorLog_;
  db::ResultSet qAux_;
};
