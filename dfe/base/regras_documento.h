#pragma once
// The per-kind rules behind TZOViValidador::Validar and the message routines. Internal
// to dfe_base: both the component and the message routines run the same rules, the
// routines without building a component, so checking a CPF or CNPJ allocates nothing.
#include <string>
#include <string_view>

#include "dfe/base/validador.h"

namespace dfe::regras {

struct Opcoes {
  std::string_view documento;  // the text as given (the e-mail rule and GTIN-prefix message use it)
  bool permiteVazio = false;
  bool ajustarTamanho = false;
  bool exibeDigitoCorreto = false;
};

// What Validar works on: the e-mail only trimmed; any other kind without the characters
// of `ignorarChar`, upper-cased and trimmed.
std::string Normalizar(std::string_view documento, std::string_view ignorarChar, TZOViValTipoDocto tipo);

// Checks the normalised `docto` (which the rule may pad); `msg` gets the failure and
// `digito` the computed check digits. `complemento` is the state for IE and CEP.
void Verificar(TZOViValTipoDocto tipo, const Opcoes& opcoes, std::string& docto, std::string& complemento,
               std::string& msg, std::string& digito);

// True when `uf` is one of the 27 states or "EX".
bool UFValida(std::string_view uf);

// The state-registration rule.
void VerificarInscricaoEstadual(const Opcoes& opcoes, std::string& ie, std::string_view uf, std::string& msg,
                                std::string& digito);

// Tables of the CEP and GTIN-prefix checks.
bool CEPPertenceAUF(std::string_view cep, std::string_view uf);  // any state when `uf` is empty
bool PrefixoGTINValido(int prefixo);

}  // namespace dfe::regras
