/*
 * Runs one blocking Enviar on its own thread and publishes the outcome under estado_. The send
 * itself holds only secaoEnvio_, so Done, AguardarAte and Abort stay responsive while it runs or
 * queues behind another send.
 */
#include "dfe/dfe_ssl_send_thread.h"

#include "dfe/base/dfe_exception.h"

TDFeSendThread::TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> http, std::mutex& secaoEnvio, const std::string& xml,
                               const std::string& url, const std::string& soapAction, const std::string& mimeType)
    : http_(std::move(http)), secaoEnvio_(secaoEnvio) {
  if (!http_ || xml.empty() || url.empty()) throw EZOViDFeException("TDFeSendThread, parâmetros inválidos");
  // Started last, when the arguments are checked and the members exist; std::thread copies the
  // strings, so the caller's may go away.
  thread_ = std::thread(&TDFeSendThread::Executar, this, xml, url, soapAction, mimeType);
}

TDFeSendThread::~TDFeSendThread() {
  if (thread_.joinable()) thread_.join();
}

void TDFeSendThread::Executar(std::string xml, std::string url, std::string soapAction, std::string mimeType) {
  std::string resposta;
  std::string erro;
  try {
    std::lock_guard<std::mutex> secao(secaoEnvio_);
    resposta = http_->Enviar(xml, url, soapAction, mimeType, "", true);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  // The send lock is already released here. The result is stored before terminado_ turns true, so
  // whoever sees Done() also sees the final texts.
  std::lock_guard<std::mutex> lock(estado_);
  response_ = resposta;
  exceptMessage_ = erro;
  terminado_ = true;
  terminou_.notify_all();
}

bool TDFeSendThread::Done() const {
  std::lock_guard<std::mutex> lock(estado_);
  return terminado_;
}

bool TDFeSendThread::AguardarAte(std::chrono::steady_clock::time_point prazo) {
  std::unique_lock<std::mutex> lock(estado_);
  // The predicate covers spurious wake-ups and a send that ended before the wait began.
  terminou_.wait_until(lock, prazo, [this] { return terminado_; });
  return terminado_;
}

void TDFeSendThread::Abort() {
  if (!Done()) http_->Abortar();
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> lock(estado_);
  return response_;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> lock(estado_);
  return exceptMessage_;
}
