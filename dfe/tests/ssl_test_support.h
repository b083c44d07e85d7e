#pragma once
// Facades set up the way the program uses them, on the generated test certificates.

#include "dfe/dfe_ssl.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"

#include <functional>
#include <memory>
#include <string>

namespace dfe_test {

inline constexpr const char* kSenha = "senha123";

// WinCrypt crypto (OpenSSL here) and libxml2 signer, certificate from PFX bytes.
std::unique_ptr<TDFeSSL> FacadeCom(const testsupport::TestCertificate& certificado,
                                   testsupport::PfxCipher cifra = testsupport::PfxCipher::Modern);

// Path of an official schema file of the repository.
std::string Schema(const std::string& nome);

// The message of the EZOViDFeException the action raises; "(nenhum erro)" when none.
std::string MensagemDe(const std::function<void()>& acao);

// Runs a command line; returns its exit status, with its output in `saida`.
int Executar(const std::string& comando, std::string& saida);

}  // namespace dfe_test
