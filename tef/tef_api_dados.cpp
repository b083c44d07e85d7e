/*
 * Normalises the names the application and the merchant supply, so the getters return them without
 * surrounding blanks.
 */
#include "tef/tef_api_dados.h"

#include "util/strings.h"

namespace {

constexpr std::size_t kMaxName = 128;

// Trimming comes first, so leading blanks do not use up the 128 characters.
std::string TrimmedName(const std::string& value) { return util::Utf8Left(util::Trim(value), kMaxName); }

}  // namespace

void TZOViTEFAPIDadosAutomacao::SetNomeSoftwareHouse(const std::string& value) {
  nomeSoftwareHouse_ = TrimmedName(value);
}

void TZOViTEFAPIDadosAutomacao::SetNomeAplicacao(const std::string& value) { nomeAplicacao_ = TrimmedName(value); }

void TZOViTEFAPIDadosAutomacao::SetVersaoAplicacao(const std::string& value) { versaoAplicacao_ = TrimmedName(value); }

void TZOViTEFAPIDadosEstabelecimento::SetRazaoSocial(const std::string& value) { razaoSocial_ = util::Trim(value); }
