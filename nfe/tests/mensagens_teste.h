#pragma once
// What the tests of the tax-service messages share: access keys, the process time zone
// setting, the official schemas and a security facade loaded with a test certificate.
#include <string>

#include "dfe/dfe_ssl.h"
#include "dfe/layout/time_zone.h"
#include "nfe/evento_nfe.h"
#include "util/datetime.h"

namespace nfe::teste {

inline constexpr const char* kCNPJ = "11222333000181";  // the test certificate's CNPJ
inline constexpr const char* kCPF = "52998224725";

// A valid access key of state 35, May 2024, number 123 and numeric code 12345678.
std::string Chave(int modelo, int serie, const std::string& emitente = kCNPJ, int tpEmis = 1);

// Sets the process-wide zone setting for the object's life: by default the manual offset
// "-03:00", so the texts do not depend on the machine.
class FusoDoProcesso {
 public:
  explicit FusoDoProcesso(pcn::TTimeZoneModoDeteccao modo = pcn::TTimeZoneModoDeteccao::tzManual,
                          const std::string& offset = "-03:00");
  ~FusoDoProcesso();
  FusoDoProcesso(const FusoDoProcesso&) = delete;
  FusoDoProcesso& operator=(const FusoDoProcesso&) = delete;

 private:
  pcn::TTimeZoneConf anterior_;
};

// Sets the wall clock to that instant for the object's life.
class RelogioFixo {
 public:
  explicit RelogioFixo(util::DateTime agora);
  ~RelogioFixo();
  RelogioFixo(const RelogioFixo&) = delete;
  RelogioFixo& operator=(const RelogioFixo&) = delete;
};

// The path of an official schema file of the project.
std::string Schema(const std::string& nome);

// The facade with the e-CNPJ test certificate, made once per process.
TDFeSSL& Seguranca();

// Empty when the XML is valid against the schema, else the validator's message.
std::string ErroDeSchema(const std::string& xml, const std::string& schema);

// The alerts of a writer, one per line.
std::string Alertas(const pcn::TGerador& gerador);

// The detEvento of the (single) event of an envEvento, standing alone with its namespace,
// as the event schemas validate it.
std::string DetalheIsolado(const std::string& envEvento);

// The details of an EPEC issued by the checkout at 2024-05-10 13:59, totals 150.25 and
// 18.03 of ICMS, for that recipient.
void PreencherEPEC(TDetEvento& det, const TDestinatario& dest);

// The signed evento element of a one-event batch written by TEventoNFe.
std::string EventoAssinado(const TEventoNFe& lote);
// The signed cancellation of the document of that key, as the checkout sends it.
std::string CancelamentoAssinado(const std::string& chave, int nSeqEvento = 1);
// A registered event: the signed evento followed by its retEvento.
std::string ProcEvento(const std::string& evento, const std::string& retEvento);

}  // namespace nfe::teste
