#include "app/core/start/shop_schema.h"

#include <chrono>
#include <exception>

#include "app/db/db_error.h"
#include "app/db/db_schema_update.h"
#include "util/strings.h"

namespace {

// The most characters of the engine's message the operator is shown.
constexpr std::size_t kMotivoMaximo = 500;

// How long a login waits for a table another program holds: a till's sale lets it go at
// once, a back office's open form does not.
constexpr std::chrono::seconds kLoginPatience{2};

}  // namespace

std::string NomesDasAtualizacoes(const std::vector<std::string>& nomes) {
  std::string lista;
  for (const std::string& nome : nomes) lista += (lista.empty() ? "" : ", ") + nome;
  return lista;
}

std::string ComandoAtualizarBanco(const std::string& pastaDaLoja, const std::string& usuario) {
  return "pdv-atualizar-banco --pasta \"" + pastaDaLoja + "\"" + (usuario.empty() ? "" : " --usuario " + usuario);
}

std::string OwnersAccountAdvice(db::Connection& conexao, const std::string& pastaDaLoja) {
  std::string owner = "SYSDBA";
  try {
    const db::ResultSet row = conexao.Execute("SELECT TRIM(MON$OWNER) FROM MON$DATABASE");
    if (!row.Empty() && !row.At(0, 0).AsString().empty()) owner = row.At(0, 0).AsString();
  } catch (const std::exception&) {
    // The administrator's account may alter any database of its server.
  }
  return "Para aplicá-las, rode com uma conta que possa alterar as tabelas do banco, a dona dele (" + owner +
         "), com a senha dela na variável de ambiente ISC_PASSWORD: " + ComandoAtualizarBanco(pastaDaLoja, owner);
}

std::string WaitedFor(const db::DbError& failure) {
  if (failure.Cause() == db::DbCause::AnotherUpdater)
    return "outro PDV ou o pdv-atualizar-banco está atualizando este banco";
  return (failure.Table().empty() ? std::string("uma tabela do banco") : "a tabela " + failure.Table()) +
         " está em uso por outro programa";
}

void AtualizarBancoDoPdv(db::Connection& conexao, const db::ConnectionParams& params, const std::string& pastaDaLoja) {
  const std::vector<db::SchemaUpdate>& atualizacoes = db::CheckoutSchemaUpdates();
  try {
    if (db::UnrecordedUpdates(conexao, atualizacoes).empty()) return;
    db::ApplySchemaUpdates(params, atualizacoes, {kLoginPatience, {}});
  } catch (const std::exception& e) {
    const auto* error = dynamic_cast<const db::DbError*>(&e);
    const db::DbCause cause = error ? error->Cause() : db::DbCause::Other;
    // An account that may not alter the tables may not record an update either: one whose
    // objects are all there (applied by hand) is not missing for it. For any other failure an
    // update is done once recorded (its data steps run after its objects are made), and another
    // updater may have recorded it meanwhile.
    std::vector<std::string> faltam;
    try {
      faltam = cause == db::DbCause::NoPrivilege ? db::UpdatesNotInPlace(conexao, atualizacoes)
                                                 : db::UnrecordedUpdates(conexao, atualizacoes);
    } catch (const std::exception&) {
      for (const db::SchemaUpdate& atualizacao : atualizacoes) faltam.push_back(atualizacao.name);
    }
    if (faltam.empty()) return;
    const std::string notApplied = "O banco de dados " + params.database + " não tem as atualizações deste PDV (" +
                                   NomesDasAtualizacoes(faltam) + ") e elas não puderam ser aplicadas";
    const std::string untilThen = "; nenhuma venda pode ser feita neste banco até lá.";
    if (cause == db::DbCause::Held) {
      throw BancoDesatualizado(notApplied + " agora: " + WaitedFor(*error) +
                               " (um cadastro aberto na retaguarda, por exemplo). Feche-o, ou espere que ele grave "
                               "o que altera, e entre de novo" +
                               untilThen);
    }
    if (cause == db::DbCause::AnotherUpdater) {
      throw BancoDesatualizado(notApplied + " agora: " + WaitedFor(*error) +
                               ". Espere que ele termine e entre de novo" + untilThen);
    }
    if (cause == db::DbCause::SchemaDebris)
      throw BancoDesatualizado(notApplied + ": " + e.what() + ". Depois disso, entre de novo" + untilThen);
    const std::string why = notApplied + ": " + util::Utf8Left(e.what(), kMotivoMaximo) +
                            ". Nenhuma venda pode ser feita nele até que sejam. ";
    if (cause == db::DbCause::NoPrivilege) throw BancoDesatualizado(why + OwnersAccountAdvice(conexao, pastaDaLoja));
    throw BancoDesatualizado(
        why + "Resolvida essa causa, entre de novo, ou aplique-as com: " + ComandoAtualizarBanco(pastaDaLoja));
  }
}
