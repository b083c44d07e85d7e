#pragma once
// One HTTP send on a worker thread, with its own transport object, under the facade's
// send lock. The caller waits for it up to a deadline; a send still running then is
// told to abort and ends on its own.

#include "dfe/dfe_ssl_http.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TDFeSendThread {
 public:
  // "TDFeSendThread, parâmetros inválidos" without transport, XML or URL.
  TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> http, std::mutex& secaoEnvio, const std::string& xml,
                 const std::string& url, const std::string& soapAction, const std::string& mimeType);
  ~TDFeSendThread();  // waits for the thread
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // True once the send ended (with an answer or an error).
  bool Done() const;
  // Waits until done or until the deadline; returns Done().
  bool AguardarAte(std::chrono::steady_clock::time_point prazo);
  void Abort();
  std::string Response() const;
  std::string ExceptMessage() const;

 private:
  void Executar(std::string xml, std::string url, std::string soapAction, std::string mimeType);

  std::unique_ptr<TDFeSSLHttpClass> http_;
  std::mutex& secaoEnvio_;
  mutable std::mutex estado_;
  std::condition_variable terminou_;
  bool terminado_ = false;
  std::string response_;
  std::string exceptMessage_;
  std::thread thread_;
};
