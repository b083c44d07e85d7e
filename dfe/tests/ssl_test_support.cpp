/*
 * Builds ready-to-sign facades, captures exception messages, locates schema files and runs
 * external commands for the tests.
 */
#include "ssl_test_support.h"

#include "dfe/base/dfe_exception.h"
#include "testsupport/thrown_message.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace dfe_test {

std::unique_ptr<TDFeSSL> FacadeCom(const testsupport::TestCertificate& certificado, testsupport::PfxCipher cifra) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl->SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  // The PFX is encrypted with the same password that SetSenha passes on; the two must match for it
  // to open.
  ssl->SetDadosPFX(certificado.ToPfx(kSenha, cifra));
  ssl->SetSenha(kSenha);
  return ssl;
}

std::string MensagemDe(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhum erro)");
}

std::string Schema(const std::string& nome) {
  // Without PDV_SCHEMAS the path is relative, so it depends on the working directory.
  const char* pasta = std::getenv("PDV_SCHEMAS");
  return std::string(pasta ? pasta : "schemas") + "/PL_009_V4/" + nome;
}

int Executar(const std::string& comando, std::string& saida) {
  saida.clear();
  FILE* pipe = popen((comando + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer;
  size_t lidos;
  while ((lidos = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) saida.append(buffer.data(), lidos);
  int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1, as a failed popen does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace dfe_test
