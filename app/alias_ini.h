#pragma once
// ALIAS.INI of the shop folder: the company databases, the settings of the second
// connection, the stock-server host and the import database. The database account is
// read from [BANCO DE DADOS] Usuario/Senha (default SYSDBA and no password: the
// embedded engine needs none, and a server also takes ISC_PASSWORD from the
// environment), so no password lives in the program.
#include <string>
#include <vector>

struct EmpresaBD {
  std::string nome;   // "AliasName" + n
  std::string banco;  // "ServerName" + n: a local path or "host:path"
};

struct AliasIni {
  bool existe = false;
  std::vector<EmpresaBD> empresas;  // company QuantidadeBD first, company 1 last
  std::string database1;            // [BD1] Database1
  std::string host1 = "localhost";  // [BD1] Host1: also the stock server's host
  bool consultarEstoque = false;    // [BD1] ConsultarEstoque
  std::string bancoImportacao;      // [BDImportacao] ServerNameImportacao
  std::string usuario = "SYSDBA";
  std::string senha;
};

AliasIni LerAliasIni(const std::string& shopFolder);
