#include "app/core/start/shop_schema.h"

#include <exception>

#include "app/db/db_schema_update.h"
#include "util/strings.h"

namespace {

// The most characters of the engine's message the operator is shown.
constexpr std::size_t kMotivoMaximo = 500;

}  // namespace

std::string NomesDasAtualizacoes(const std::vector<std::string>& nomes) {
  std::string lista;
  for (const std::string& nome : nomes) lista += (lista.empty() ? "" : ", ") + nome;
  return lista;
}

std::string ComandoAtualizarBanco(const std::string& pastaDaLoja) {
  return "pdv-atualizar-banco --pasta \"" + pastaDaLoja + "\"";
}

void AtualizarBancoDoPdv(db::Connection& conexao, const db::ConnectionParams& params, const std::string& pastaDaLoja) {
  const std::vector<db::SchemaUpdate>& atualizacoes = db::CheckoutSchemaUpdates();
  try {
    if (db::UnrecordedUpdates(conexao, atualizacoes).empty()) return;
    db::ApplySchemaUpdates(params, atualizacoes);
  } catch (const std::exception& e) {
    std::vector<std::string> faltam;
    try {
      faltam = db::UpdatesNotInPlace(conexao, atualizacoes);
    } catch (const std::exception&) {
      for (const db::SchemaUpdate& atualizacao : atualizacoes) faltam.push_back(atualizacao.name);
    }
    // Every object the checkout needs is there (applied by hand) and only its record could
    // not be written: the sales run as on an updated database.
    if (faltam.empty()) return;
    throw BancoDesatualizado("O banco de dados " + params.database + " não tem as atualizações deste PDV (" +
                             NomesDasAtualizacoes(faltam) +
                             ") e elas não puderam ser aplicadas: " + util::Utf8Left(e.what(), kMotivoMaximo) +
                             ". Nenhuma venda pode ser feita nele até que sejam. Para aplicá-las, rode com uma conta "
                             "que possa alterar as tabelas do banco: " +
                             ComandoAtualizarBanco(pastaDaLoja));
  }
}
