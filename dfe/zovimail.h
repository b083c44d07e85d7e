#pragma once
// What a fiscal-document component asks of the mail component that sends documents.
#include <string>

class IZOViMail {
 public:
  virtual ~IZOViMail() = default;
  virtual void Clear() = 0;
  virtual void AddAddress(const std::string& email, const std::string& nome) = 0;
  virtual void SetSubject(const std::string& assunto) = 0;
  virtual void SetBody(const std::string& corpo) = 0;
  virtual void SetAltBody(const std::string& corpoTexto) = 0;
  virtual void ClearAttachments() = 0;
  virtual void AddAttachment(const std::string& bytes, const std::string& nome) = 0;
  virtual void AddAttachmentFile(const std::string& arquivo) = 0;
  virtual void AddCC(const std::string& email) = 0;
  virtual void AddBCC(const std::string& email) = 0;
  virtual void AddReplyTo(const std::string& email) = 0;
  // Sends and waits for the end; failures are raised.
  virtual void Send() = 0;
};
