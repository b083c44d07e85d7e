#pragma once
// ALIAS.INI of the shop folder: the company databases, the settings of the second
// connection, the stock server and the import database. It is read once, by the login
// form, and the sale screen takes the stock server's address from that reading. The database account is
// read from [BANCO DE DADOS] Usuario/Senha (default SYSDBA and no password: the
// embedded engine needs none, and a server also takes ISC_PASSWORD from the
// environment), so no password lives in the program.
#include <string>
#include <vector>

#include "app/core/start/stock_server_client.h"

struct EmpresaBD {
  std::string nome;   // "AliasName" + n
  std::string banco;  // "ServerName" + n: a local path or "host:path"
};

struct AliasIni {
  bool existe = false;
  std::vector<EmpresaBD> empresas;                         // company QuantidadeBD first, company 1 last
  std::string database1;                                   // [BD1] Database1
  std::string host1 = "localhost";                         // [BD1] Host1
  bool consultarEstoque = false;                           // [BD1] ConsultarEstoque
  std::string hostEstoque;                                 // [BD1] Host1 as the stock server's host: empty when missing
  int portaEstoque = TVornBOTMethodsClient::kDefaultPort;  // [BD1] PortaEstoque
  std::string bancoImportacao;                             // [BDImportacao] ServerNameImportacao
  std::string usuario = "SYSDBA";
  std::string senha;
};

// Leaves the file readable by its owner only (it may hold the password). A company count
// above 99 or a port outside 1 to 65535 raises util::ConvertError "Valor inválido em
// ALIAS.INI, chave <key>: <value>": the checkout does not start on such a file.
AliasIni LerAliasIni(const std::string& shopFolder);
