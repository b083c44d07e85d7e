#pragma once
// The NFC-e as the end of a sale uses it: the settings read at F2 and the issue of the
// sale's invoice. The issue answers its own outcome, so F2 decides on this sale's answer
// and never on a status left from an earlier one. Until the NFC-e is built, NoNfceIssuer
// reports why and answers "not sent".
#include "app/core/error_log.h"

namespace app {

enum class NfceOutcome {
  Authorised,     // SEFAZ answered 100
  NotAuthorised,  // SEFAZ answered anything else (denied, authorised late, rejected)
  NotSent,        // nothing reached SEFAZ: settings, building, signing or transport failed
};

class NfceIssuer {
 public:
  virtual ~NfceIssuer() = default;
  virtual void LerConfiguracaoNFCe() = 0;
  // Issues the open sale's NFC-e; the DANFCe is printed only when `imprimir` is true.
  // Failures are reported by the issuer itself and answered as an outcome.
  virtual NfceOutcome emitir_NFCe(bool imprimir) = 0;
};

inline constexpr const char* kNfceUnavailable = "Emissão de NFC-e não disponível nesta versão do PDV";

class NoNfceIssuer : public NfceIssuer {
 public:
  explicit NoNfceIssuer(ErrorLog& errorLog) : errorLog_(errorLog) {}
  void LerConfiguracaoNFCe() override {}
  NfceOutcome emitir_NFCe(bool imprimir) override;

 private:
  ErrorLog& errorLog_;
};

}  // namespace app
