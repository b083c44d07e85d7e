#pragma once
// The NFC-e as the end of a sale uses it: the settings read at F2 and the issue of the
// sale's invoice. The issue answers its own outcome, so F2 decides on this sale's answer
// and never on a status left from an earlier one.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/common/error_log.h"
#include "app/core/nfce/nfce_pending.h"
#include "app/core/nfce/nfce_sale.h"
#include "app/core/nfce/nfce_settings.h"
#include "app/db/db_connection.h"
#include "dfe/answer_failure.h"

class NotaFiscal;
class TDFeSSL;
class TZOViNFe;
class TZOViNFeDANFCEClass;

namespace app {

enum class NfceOutcome {
  Authorised,     // SEFAZ authorised it (nfe::Authorised)
  Denied,         // SEFAZ denied its use (nfe::Denied): the number is used up
  NotAuthorised,  // SEFAZ refused it: nothing was recorded there
  NotSent,        // it was not built or sent, or SEFAZ's answer is still unknown
};

struct NfceResult {
  NfceOutcome outcome = NfceOutcome::NotSent;
  int numero = 0;     // the document's number, once it had one
  std::string chave;  // its access key, once it had one
};

class NfceIssuer {
 public:
  virtual ~NfceIssuer() = default;
  virtual void LerConfiguracaoNFCe() = 0;
  // Issues the NFC-e of the finished sale `venda`; the DANFCe is printed only when
  // `imprimir` is true. Failures are reported by the issuer itself and answered.
  virtual NfceResult emitir_NFCe(bool imprimir, const NfceSale& venda) = 0;
  // Settles the documents this checkout sent without recording SEFAZ's answer (at start).
  virtual void ResolverPendentes() = 0;
};

inline constexpr const char* kNfceUnavailable = "Emissão de NFC-e não disponível nesta versão do PDV";

// The issuer of a checkout that issues no NFC-e: it reports why and answers "not sent".
class NoNfceIssuer : public NfceIssuer {
 public:
  explicit NoNfceIssuer(ErrorLog& errorLog) : errorLog_(errorLog) {}
  void LerConfiguracaoNFCe() override {}
  NfceResult emitir_NFCe(bool imprimir, const NfceSale& venda) override;
  void ResolverPendentes() override {}

 private:
  ErrorLog& errorLog_;
};

// The checkout's NFC-e through the NF-e component (ZOViNFe1), which this object owns, and
// the DANFCe report it is given (ZOViNFeDANFCeFortes1), which must outlive it; no window is
// involved.
//
// The number is reserved before the document is signed, in the transaction that records
// number, key and the signed text's digest on the sale row, and the signed document is kept
// in the pending journal before it is sent. After SEFAZ's answer the authorised (or denied) nfeProc file is saved
// once and the row's status and change are written, and only then is the DANFCe printed;
// the shop's XML folder never holds a document without SEFAZ's protocol. A refused
// document gives its number back for the next NFC-e; a document whose answer was lost, or
// whose protocol the checkout did not take (SEFAZ's verdict is never a refusal), keeps it and
// is settled by a query of its key, right away and again before every later issue and at
// start, and no second document is sent for a sale while the fate of its first is unknown.
class ZOViNfceIssuer : public NfceIssuer {
 public:
  ZOViNfceIssuer(db::Connection& connection, ErrorLog& errorLog, std::string shopFolder, TZOViNFeDANFCEClass& danfce);
  ~ZOViNfceIssuer() override;

  // Each problem of the settings is reported once ("Falha Ler Configuracao NFCe").
  void LerConfiguracaoNFCe() override;
  NfceResult emitir_NFCe(bool imprimir, const NfceSale& venda) override;
  void ResolverPendentes() override;

  TZOViNFe& ZOViNFe1() { return *componente_; }
  TZOViNFeDANFCEClass& ZOViNFeDANFCeFortes1() { return danfce_; }
  int vSerieNF() const { return serie_; }
  // The checkout's error log, which the issuer reports to.
  ErrorLog& Log() { return errorLog_; }

  // Prints the DANFCe of an authorised document through the linked report; a test or a
  // tool may write it as a PDF instead.
  std::function<void(NotaFiscal&)> imprimirDANFCe;

 private:
  // The answer this sale's row already holds: authorised, denied, or a document still
  // without answer (which forbids a second one); nothing when it has no NFC-e.
  std::optional<NfceResult> SituacaoDaVenda(int cupId);
  // Builds, numbers, signs and journals the document; false after reporting a failure.
  bool Preparar(const NfceSale& venda, NotaFiscal& nota);
  // The fate of a signed, journaled document after its send (or its query).
  // `falhaEnvio` is what the send raised (dfe::ReportOf); no cause when it raised nothing.
  NfceResult Decidir(NotaFiscal& nota, int cupId, util::Currency troco, const dfe::FailureReport& falhaEnvio);
  // Asks SEFAZ about the key of `nota` and records what its answer to this query says; an
  // answer not taken is told as SEFAZ's, with why, and only where none came to read is there
  // "sem resposta da SEFAZ". `semResumo`: the document is a pending file of a row recorded
  // without its text's digest, proven by its signature and QR code only (CarregarPendente): an
  // answer whose protocol proves another text is then told once per start.
  NfceResult Consultar(NotaFiscal& nota, int cupId, util::Currency troco, bool semResumo = false);
  // Records SEFAZ's final answer: the row, then the nfeProc file; the journal entry goes.
  void Concluir(NotaFiscal& nota, int cupId, const std::string& status, util::Currency troco);
  // The document never reached SEFAZ: its number goes back and the row forgets it.
  void Devolver(const NotaFiscal& nota, int cupId, bool numeroLivre);
  void Resolver(const std::vector<std::string>& chaves);
  void ResolverPendente(const std::string& chave);
  // The pending file of `chave`, which no sale row holds: the entry of a try whose commit
  // left no answer and did not commit goes; any other is reported once and left.
  void ResolverSemVenda(const std::string& chave);
  // The document of the pending file of `chave`, proven the one this checkout journaled:
  // the text whose digest the sale row recorded (`resumo`), or, for a row recorded without
  // one, a document signed with the shop's certificate and carrying the QR code the checkout
  // makes for it. The nfeProc an earlier release wrote over the file of a settling whose
  // record failed is proven by its document alone, and its protocol is never read: SEFAZ's
  // answer to the query decides. nullptr when the file cannot be read, holds no document of
  // that key or more than one document, a document holding more than its infNFe, infNFeSupl
  // and Signature, or is not so proven: the file is then reported, naming it and the key, once
  // per start, and left as it is, and SEFAZ is not asked about it. The document keeps no
  // name of that file, so what the component saves of it once SEFAZ answers goes to the XML
  // folder and the journal keeps the bytes it recorded.
  NotaFiscal* CarregarPendente(const std::string& chave, const std::string& resumo);
  // The error report (ErrorLog::registrar_erro); `detalhe` goes to the log line only.
  void Reportar(const char* textoUsuario, const std::string& mensagem, const std::string& detalhe = {});
  // Reports a problem the first time it is met since the start only: the problem is the
  // message itself unless `problema` names it (so a message that varies is still told once).
  void ReportarUmaVez(const char* textoUsuario, const std::string& mensagem, const std::string& problema = {});

  db::Connection& connection_;
  ErrorLog& errorLog_;
  std::string shopFolder_;
  NfcePendingJournal journal_;
  TDFeSSL* ssl_ = nullptr;  // owned by the component
  TZOViNFeDANFCEClass& danfce_;
  std::unique_ptr<TZOViNFe> componente_;
  std::unique_ptr<NfceSettingsReader> leitor_;
  int serie_ = 1;
  std::set<std::string> problemasReportados_;  // by ReportarUmaVez
};

}  // namespace app
