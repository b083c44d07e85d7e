#include "app/core/nfce/nfce_issuer.h"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/core/common/conflict_retry.h"
#include "app/core/finish/stock_posting.h"
#include "app/core/nfce/nfce_document.h"
#include "app/core/nfce/nfce_numbering.h"
#include "dfe/dfe_ssl.h"
#include "nfe/answer_reason.h"
#include "nfe/document_digest.h"
#include "nfe/document_list_service.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_web_services.h"
#include "nfe/sefaz_status.h"
#include "nfe/stored_documents.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/plain_text.h"

namespace app {

namespace {

constexpr const char* kFalhaEmitir = "Falha na Imprimir NFCe";
constexpr const char* kFalhaGerar = "Falha Gerar NFCe";
constexpr const char* kFalhaConfiguracao = "Falha Ler Configuracao NFCe";
constexpr const char* kFalhaPendente = "Falha ao Consultar NFCe Pendente";

constexpr const char* kConsultadaDeNovo = "; será consultada de novo";

// SEFAZ answered the batch and recorded nothing of it: a rejection, or the service out
// of service. Its verdict on the document (nfe::Processed: the denials are codes from 200 too)
// is never one, its protocol taken or not: the number is used up there. Nor is a duplicate of
// this key: the document is there and its query tells how.
bool Recusada(int cStat) {
  return nfe::OutOfService(cStat) || (nfe::Rejected(cStat) && !nfe::Processed(cStat) && !nfe::DuplicateKey(cStat));
}

// What SEFAZ answered to `pedido` ("ao envio", "à consulta"): its status and reason in one line.
std::string Respondeu(const std::string& pedido, int cStat, std::string_view xMotivo) {
  const std::string situacao = "a SEFAZ respondeu " + pedido + " " + std::to_string(cStat);
  return util::BlankLine(xMotivo) ? situacao + " sem motivo" : situacao + " - " + nfe::AnswerReason(cStat, xMotivo);
}

// That the answer was not taken, and why, without the stop its text may end with.
std::string NaoAceita(std::string porque) {
  if (porque.ends_with('.') && !porque.ends_with("..")) porque.pop_back();
  return ", e a resposta não foi aceita" + (porque.empty() ? porque : ": " + porque);
}

// A well-formed answer of the query that its reader refused: the service took it out of its
// envelope (RetWS) before it raised. An answer without anything the reader could take out
// (no answer, an empty one, bytes that are no XML, no SEFAZ answer) is none.
bool RespostaRecusada(const std::exception& falha, const TNFeConsulta& consulta) {
  const auto* resposta = dynamic_cast<const dfe::EAnswerFailure*>(&falha);
  return resposta != nullptr && resposta->Answer().unreadable && !consulta.RetWS().empty();
}

// The answer's protocol is this key's and proves another text than `nota`'s: SEFAZ holds
// another document under the key, which no later query changes.
bool ProtocoloDeOutroTexto(const TNFeConsulta& consulta, const NotaFiscal& nota) {
  const pcn::TProcNFe& protocolo = consulta.protNFe();
  return protocolo.chNFe == nota.NumID() && !protocolo.digVal.empty() &&
         protocolo.digVal != nota.NFe.signature.DigestValue;
}

// The text whose digest a sale row names for the pending file `texto`: the file's bytes, or, for
// the nfeProc an earlier release wrote over the file, its document as the checkout signed it.
const std::string& JournaledText(const std::string& texto, const nfe::StoredSignedDocument& documento) {
  return documento.withProtocol ? documento.signerText : texto;
}

}  // namespace

NfceResult NoNfceIssuer::emitir_NFCe(bool, const NfceSale&) {
  errorLog_.registrar_erro("PDV", kFalhaEmitir, kNfceUnavailable);
  return {};
}

ZOViNfceIssuer::ZOViNfceIssuer(db::Connection& connection, ErrorLog& errorLog, std::string shopFolder,
                               TZOViNFeDANFCEClass& danfce)
    : connection_(connection),
      errorLog_(errorLog),
      shopFolder_(std::move(shopFolder)),
      journal_(shopFolder_),
      danfce_(danfce) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl_ = ssl.get();
  componente_ = TZOViDFe::Criar<TZOViNFe>(std::move(ssl));
  leitor_ = std::make_unique<NfceSettingsReader>(*componente_, *ssl_, danfce_);
  imprimirDANFCe = [](NotaFiscal& nota) { nota.Imprimir(); };
}

ZOViNfceIssuer::~ZOViNfceIssuer() = default;

void ZOViNfceIssuer::Reportar(const char* textoUsuario, const std::string& mensagem, const std::string& detalhe) {
  errorLog_.registrar_erro("PDV", textoUsuario, mensagem, detalhe);
}

void ZOViNfceIssuer::ReportarUmaVez(const char* textoUsuario, const std::string& mensagem,
                                    const std::string& problema) {
  if (problemasReportados_.insert(problema.empty() ? mensagem : problema).second) Reportar(textoUsuario, mensagem);
}

void ZOViNfceIssuer::LerConfiguracaoNFCe() {
  NfceSettingsSource source{shopFolder_, {}, {}};
  std::vector<std::string> problemas;
  try {
    const db::ResultSet empresa =
        connection_.Execute("SELECT FIRST 1 arquivo_ini_nfce, logotipo FROM configuracao_empresa ORDER BY emp_id");
    if (!empresa.Empty()) {
      source.arquivoIni = empresa(0, "ARQUIVO_INI_NFCE").AsString();
      source.logotipo = empresa(0, "LOGOTIPO").AsString();
    }
  } catch (const std::exception& e) {
    problemas.emplace_back(e.what());
  }
  const NfceSettings settings = leitor_->LerConfiguracaoNFCe(source);
  serie_ = settings.serie;
  problemas.insert(problemas.end(), settings.problemas.begin(), settings.problemas.end());
  for (const std::string& problema : problemas) ReportarUmaVez(kFalhaConfiguracao, problema);
}

NfceResult ZOViNfceIssuer::emitir_NFCe(bool imprimir, const NfceSale& venda) {
  const int cupId = venda.venda.cupId;
  LerConfiguracaoNFCe();
  Resolver(journal_.Chaves());
  if (const std::optional<NfceResult> anterior = SituacaoDaVenda(cupId)) return *anterior;

  componente_->NotasFiscais().Clear();
  NotaFiscal& nota = componente_->NotasFiscais().Add();
  if (!Preparar(venda, nota)) return {};
  dfe::FailureReport falhaEnvio;
  try {
    componente_->WebServices().Envia(std::to_string(cupId), true, false);
  } catch (const std::exception& e) {
    falhaEnvio = dfe::ReportOf(e);
  }
  const NfceResult resultado = Decidir(nota, cupId, venda.venda.totTroco, falhaEnvio);
  if (resultado.outcome == NfceOutcome::Authorised && imprimir && componente_->DANFE() != nullptr) {
    try {
      imprimirDANFCe(nota);
    } catch (const std::exception& e) {
      Reportar(kFalhaEmitir, e.what());
    }
  }
  return resultado;
}

std::optional<NfceResult> ZOViNfceIssuer::SituacaoDaVenda(int cupId) {
  const db::ResultSet row =
      connection_.Execute("SELECT cup_status, cup_nota, cup_nfce_chave FROM nfce WHERE cup_id = ?", {cupId});
  if (row.Empty() || row(0, "CUP_NFCE_CHAVE").AsString().empty()) return std::nullopt;
  NfceResult resultado{NfceOutcome::NotSent, static_cast<int>(row(0, "CUP_NOTA").AsInteger()),
                       row(0, "CUP_NFCE_CHAVE").AsString()};
  const std::string status = row(0, "CUP_STATUS").AsString();
  if (status == "Autorizado") {
    resultado.outcome = NfceOutcome::Authorised;
  } else if (status == "Denegado") {
    resultado.outcome = NfceOutcome::Denied;
  } else {
    Reportar(kFalhaEmitir, "A NFC-e " + resultado.chave +
                               " desta venda ainda não tem resposta da SEFAZ; outra só será emitida depois que "
                               "a consulta dela responder");
  }
  return resultado;
}

bool ZOViNfceIssuer::Preparar(const NfceSale& venda, NotaFiscal& nota) {
  NfceIdentification identificacao;
  identificacao.serie = serie_;
  identificacao.tpAmb = componente_->Configuracoes().WebServices().Ambiente;
  identificacao.emissao = util::Now();
  identificacao.fuso = componente_->Configuracoes().WebServices().TimeZoneConf;
  try {
    db::Transaction leitura(connection_);
    gerar_NFCe(leitura, venda, identificacao, nota.NFe);
    leitura.Commit();
  } catch (const std::exception& e) {
    Reportar(kFalhaGerar, e.what());
    return false;
  }
  // Number, signature and journal in the transaction that records them on the sale row:
  // a failure before the commit gives nothing away, and the journal entry of a try that
  // did not commit goes with it (the document was never sent). A commit that fails may
  // still have committed (the connection lost before the server's answer): its entry stays,
  // noted, for the next settling to tell which it was.
  std::string gravada;
  bool confirmando = false;
  const auto removerGravada = [&] {
    if (!gravada.empty()) journal_.Remover(gravada);
    gravada.clear();
  };
  try {
    EmTransacaoRepetida(connection_, [&](db::Transaction& transaction) {
      removerGravada();
      confirmando = false;
      const int numero = ReservarNumeroNFCe(transaction, serie_);
      nota.NFe.Ide.nNF = numero;
      nota.Assinar();
      nota.Validar();
      const std::string& assinado = nota.XMLAssinado();
      journal_.Gravar(nota.NumID(), assinado);
      gravada = nota.NumID();
      GravarNumeroNFCe(transaction, venda.venda.cupId, numero, gravada, nfe::DocumentDigest(assinado));
      confirmando = true;
    });
  } catch (const std::exception& e) {
    if (!confirmando) {
      removerGravada();
      Reportar(kFalhaEmitir, e.what());
      return false;
    }
    journal_.MarcarGravacaoIncerta(gravada, venda.venda.cupId);
    Reportar(kFalhaEmitir,
             "Sem resposta do banco de dados ao gravar o número da NFC-e " + gravada +
                 "; ela não foi enviada e será conferida na próxima emissão ou abertura do PDV: " + e.what());
    return false;
  }
  return true;
}

NfceResult ZOViNfceIssuer::Decidir(NotaFiscal& nota, int cupId, util::Currency troco,
                                   const dfe::FailureReport& falhaEnvio) {
  const int cStat = nota.cStat();
  if (nfe::Processed(cStat)) {
    NfceResult resultado{nfe::Denied(cStat) ? NfceOutcome::Denied : NfceOutcome::Authorised, nota.NFe.Ide.nNF,
                         nota.NumID()};
    try {
      Concluir(nota, cupId, nfe::Denied(cStat) ? "Denegado" : "Autorizado", troco);
    } catch (const std::exception& e) {
      // SEFAZ's answer stands; the journal keeps the document until it is recorded.
      Reportar(kFalhaEmitir, e.what());
    }
    if (nfe::Denied(cStat))
      Reportar(kFalhaEmitir, "NFC-e denegada: " + std::to_string(cStat) + " - " + nfe::AnswerReason(cStat, nota.Msg()));
    return resultado;
  }
  const TNFeRecepcao& envio = componente_->WebServices().Enviar();
  const int resposta = envio.cStat();
  if (Recusada(resposta)) {
    Reportar(kFalhaEmitir, falhaEnvio.cause.empty() ? nfe::AnswerReason(resposta, envio.xMotivo()) : falhaEnvio.cause,
             falhaEnvio.detail);
    // A number SEFAZ holds under another key is used up; the others go back.
    Devolver(nota, cupId, !nfe::Duplicate(resposta));
    return {NfceOutcome::NotAuthorised, nota.NFe.Ide.nNF, nota.NumID()};
  }
  // No answer, one that does not tell, or SEFAZ's verdict whose protocol was not taken: what
  // SEFAZ has of the key settles it, and until it does the document keeps its number.
  const NfceResult resultado = Consultar(nota, cupId, troco);
  if (resultado.outcome != NfceOutcome::NotSent) return resultado;
  if (nfe::Processed(resposta))
    Reportar(kFalhaEmitir,
             "NFC-e " + resultado.chave + ": " + Respondeu("ao envio", resposta, envio.xMotivo()) +
                 NaoAceita(falhaEnvio.cause) + kConsultadaDeNovo,
             falhaEnvio.detail);
  else if (!falhaEnvio.cause.empty())
    Reportar(kFalhaEmitir, falhaEnvio.cause, falhaEnvio.detail);
  return resultado;
}

NfceResult ZOViNfceIssuer::Consultar(NotaFiscal& nota, int cupId, util::Currency troco, bool semResumo) {
  NfceResult resultado{NfceOutcome::NotSent, nota.NFe.Ide.nNF, nota.NumID()};
  const TNFeConsulta& consulta = componente_->WebServices().Consulta();
  try {
    componente_->Consultar();
  } catch (const std::exception& e) {
    // An answer that came and was not taken is told as SEFAZ's, with its status when it was
    // read, and why it was not taken; only where no answer came to read is there none, named by
    // its cause in one line, the answer itself to the log. Any other failure by its own text.
    const dfe::FailureReport falha = dfe::ReportOf(e);
    std::string situacao;
    if (consulta.cStat() != 0)
      situacao = ": " + Respondeu("à consulta", consulta.cStat(), consulta.XMotivo()) + NaoAceita(falha.cause) +
                 kConsultadaDeNovo;
    else if (RespostaRecusada(e, consulta))
      situacao = ": a SEFAZ respondeu à consulta" + NaoAceita(falha.cause) + kConsultadaDeNovo;
    else
      situacao = std::string(" sem resposta da SEFAZ") + kConsultadaDeNovo +
                 (falha.cause.empty() ? falha.cause : ": " + falha.cause);
    const std::string mensagem = "NFC-e " + resultado.chave + situacao;
    // A file proven without its text's digest may be another text signed for the shop: SEFAZ's
    // protocol of the key then never proves it, and saying so at every settling tells nothing new.
    if (semResumo && ProtocoloDeOutroTexto(consulta, nota))
      ReportarUmaVez(kFalhaEmitir, mensagem);
    else
      Reportar(kFalhaEmitir, mensagem, falha.detail);
    return resultado;
  }
  // The query's own answer decides, never a status the document brought with it: a processed
  // one reached the document only as this answer's protocol, checked against its text, its
  // status the answer's.
  const int cStat = consulta.cStat();
  if (nfe::Processed(cStat)) {
    Concluir(nota, cupId, nfe::Denied(cStat) ? "Denegado" : "Autorizado", troco);
    resultado.outcome = nfe::Denied(cStat) ? NfceOutcome::Denied : NfceOutcome::Authorised;
  } else if (nfe::CancellationConfirmed(cStat)) {
    // A document SEFAZ holds as cancelled is never this sale's authorisation: its number
    // is used up there, and the sale needs another document.
    Reportar(kFalhaEmitir, "NFC-e " + resultado.chave + " consta como cancelada na SEFAZ (" + std::to_string(cStat) +
                               "); a venda precisa de outra NFC-e");
    Devolver(nota, cupId, false);
    resultado.outcome = NfceOutcome::NotAuthorised;
  } else if (nfe::NotFound(cStat)) {
    Devolver(nota, cupId, true);
  } else {
    // SEFAZ answered without deciding (out of service, say).
    Reportar(kFalhaEmitir, "NFC-e " + resultado.chave + ": " + Respondeu("à consulta", cStat, consulta.XMotivo()) +
                               kConsultadaDeNovo);
  }
  return resultado;
}

void ZOViNfceIssuer::Concluir(NotaFiscal& nota, int cupId, const std::string& status, util::Currency troco) {
  EmTransacaoRepetida(connection_,
                      [&](db::Transaction& transaction) { GravarSituacaoNFCe(transaction, cupId, status, troco); });
  // The journal keeps the signed document until the authorised one is safely on disk. The
  // component saved it with SEFAZ's answer when its settings save documents; it is written
  // here when that did not put it in the folder where the sales list reads it.
  const std::string pasta = componente_->Configuracoes().Arquivos().PathNFe;
  const std::string arquivo = nota.CalcularNomeArquivoCompleto({}, pasta);
  if ((nota.NomeArq() != arquivo || !util::FileExists(arquivo)) && !nota.GravarXML({}, pasta))
    throw std::runtime_error("XML autorizado da NFC-e " + nota.NumID() + " não gravado");
  journal_.Remover(nota.NumID());
}

void ZOViNfceIssuer::Devolver(const NotaFiscal& nota, int cupId, bool numeroLivre) {
  const std::string chave = nota.NumID();
  EmTransacaoRepetida(connection_, [&](db::Transaction& transaction) {
    LimparNumeroNFCe(transaction, cupId, chave);
    if (numeroLivre) DevolverNumeroNFCe(transaction, nota.NFe.Ide.serie, nota.NFe.Ide.nNF);
  });
  journal_.Remover(chave);
}

void ZOViNfceIssuer::ResolverPendentes() {
  const std::vector<std::string> chaves = journal_.Chaves();
  if (chaves.empty()) return;
  LerConfiguracaoNFCe();
  Resolver(chaves);
}

void ZOViNfceIssuer::Resolver(const std::vector<std::string>& chaves) {
  for (const std::string& chave : chaves) {
    try {
      ResolverPendente(chave);
    } catch (const std::exception& e) {
      // Settling runs before every issue: a failure that stays (a database the checkout
      // cannot read, say) is told once per start, naming the document it holds back.
      ReportarUmaVez(kFalhaPendente,
                     "A NFC-e " + chave + " (arquivo " + journal_.Arquivo(chave) +
                         ") não pôde ser acertada: " + e.what() + "; ela continua pendente",
                     "acertar " + chave);
    }
  }
  componente_->NotasFiscais().Clear();
}

void ZOViNfceIssuer::ResolverPendente(const std::string& chave) {
  const db::ResultSet row =
      connection_.Execute("SELECT cup_id, cup_tot_troco, cup_nfce_resumo FROM nfce WHERE cup_nfce_chave = ?", {chave});
  if (row.Empty()) {
    ResolverSemVenda(chave);
    return;
  }
  const std::string resumo = row(0, "CUP_NFCE_RESUMO").AsString();
  NotaFiscal* nota = CarregarPendente(chave, resumo);
  if (nota == nullptr) return;
  const int cupId = static_cast<int>(row(0, "CUP_ID").AsInteger());
  const NfceResult resultado = Consultar(*nota, cupId, row(0, "CUP_TOT_TROCO").AsCurrency(), resumo.empty());
  if (resultado.outcome == NfceOutcome::Authorised || resultado.outcome == NfceOutcome::Denied) {
    // The sale was finished when its document was sent: its stock goes now.
    processar_estoque(connection_, cupId, "S");
  }
}

void ZOViNfceIssuer::ResolverSemVenda(const std::string& chave) {
  // A try whose commit left no answer and did not commit: its sale is there without the key,
  // and its document was never sent. It goes, as the entry of any try that did not commit.
  if (const std::optional<int> venda = journal_.VendaDaGravacaoIncerta(chave);
      venda && !connection_.Execute("SELECT cup_id FROM nfce WHERE cup_id = ?", {*venda}).Empty()) {
    journal_.Remover(chave);
    return;
  }
  // One whose key no sale holds otherwise is a signed document this database does not know
  // (restored from a copy older than its sale, say), which is never thrown away unseen.
  ReportarUmaVez(kFalhaPendente, "O arquivo " + journal_.Arquivo(chave) + " da NFC-e " + chave +
                                     " não é de nenhuma venda deste banco de dados; ele fica onde está");
}

NotaFiscal* ZOViNfceIssuer::CarregarPendente(const std::string& chave, const std::string& resumo) {
  TNotasFiscais& notas = componente_->NotasFiscais();
  notas.Clear();
  // The pending file must hold this key's document as this checkout signed it: anything
  // else is never settled in its place, since SEFAZ's protocol would be attached to another
  // text. The sale row names the text by its digest, which proves its signature too: the
  // checkout made it over these very bytes, so the query's answer is checked against the text
  // without verifying the signature again. A row recorded before digests were kept has the
  // file proven by its signature, made with the shop's certificate, and by the QR code the
  // checkout makes for it. An earlier release wrote the nfeProc of a settling whose record
  // failed over the file: its document is the one journaled, and is settled as such, while the
  // protocol beside it is never read, since only SEFAZ's answer to the query of the key may
  // give one.
  const std::string arquivo = journal_.Arquivo(chave);
  std::string falha;
  try {
    const std::string texto = nfe::StoredXmlText(arquivo);
    const nfe::StoredSignedDocument documento = nfe::ReadStoredSignedDocument(texto, "no arquivo");
    NotaFiscal& nota = notas.Add();
    nota.LerXML(documento.text);
    if (nota.NumID() != chave) {
      falha = "O arquivo " + arquivo + " não traz a NFC-e " + chave;
    } else if (!resumo.empty() && nfe::DigestNamesText(resumo, JournaledText(texto, documento), documento.text)) {
      nota.ConfirmarTextoAssinado();
      return &nota;
    } else if (const std::string assinatura = nota.OwnSignatureFault(); !assinatura.empty()) {
      falha = "O arquivo " + arquivo + " da NFC-e " + chave + " não confere com a assinatura dela: " + assinatura;
    } else if (const std::string qrCode = nota.QRCodeFault(); !qrCode.empty()) {
      falha = "O arquivo " + arquivo + " da NFC-e " + chave + " não confere com o QR Code dela: " + qrCode;
    } else if (!resumo.empty()) {
      falha = "O arquivo " + arquivo + " da NFC-e " + chave + " não é o documento que este PDV gravou para ela";
    } else {
      return &nota;
    }
  } catch (const std::exception& e) {
    falha = "O arquivo " + arquivo + " da NFC-e " + chave + " não pôde ser lido: " + e.what();
  }
  ReportarUmaVez(kFalhaPendente, falha + "; ela continua pendente");
  return nullptr;
}

}  // namespace app
