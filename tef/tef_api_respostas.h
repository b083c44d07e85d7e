#pragma once
// The responses of the open sale, each kept in its response file "ZOVi_" + three digits +
// ".tef" in the working folder until it is settled, so a transaction interrupted by a crash or
// a power cut is found again at the next start.
#include <string>

#include "tef/tef_resp.h"

class TZOViTEFAPIRespostas {
 public:
  TZOViTEFAPIRespostas(TZOViTEFRespClass responseClass, const std::string& DiretorioTrabalho, bool GravarRespostas,
                       bool LimparRespostasPorTransacao);

  int Count() const { return responses_.Count(); }
  TZOViTEFResp& Items(int Index) const { return responses_.Objects(Index); }

  // The working folder with its final "/"; empty is read as the executable's folder + "tef/".
  std::string DiretorioTrabalho() const;

  // The sale the current operation belongs to. A new, non-blank sale identifier clears the
  // stored responses when so configured, but never one that still awaits its confirmation or
  // undo; a blank one (an administrative call outside a sale) clears nothing.
  const std::string& IdentificadorTransacao() const { return identifier_; }
  void SetIdentificadorTransacao(const std::string& value);

  // Stores a copy of the response unless its network and NSU are already stored, and writes
  // its file when responses are kept in files; returns the stored index.
  int AdicionarRespostaTEF(const TZOViTEFResp& Resposta);
  // The first index with this network and NSU (and finalisation, when given); -1 when none.
  int AcharTransacao(const std::string& Rede, const std::string& NSU, const std::string& CodigoFinalizacao = {}) const;
  // Writes the file of every stored response that needs one.
  void SalvarRespostasTEF();
  // Rewrites the response's file when it has one.
  void GravarRespostaTEF(TZOViTEFResp& Resposta);
  // Marks the response's confirmation as sent and rewrites its file.
  void AtualizarTransacaoComTerceiraPerna(TZOViTEFResp& Resposta);
  void AtualizarTransacaoComTerceiraPerna(const std::string& Rede, const std::string& NSU,
                                          const std::string& CodigoFinalizacao);
  // Deletes the response and its file.
  void ApagarRespostaTEF(int Index);
  void LimparRespostasTEF();
  // Replaces the stored responses with those of the files in the working folder, in name order;
  // the sale becomes the one of the last file read.
  void CarregarRespostasDoDiretorioTrabalho();

 private:
  // Writes the response's file when it must be confirmed or holds a receipt.
  void SaveResponse(int index);
  // The first "ZOVi_NNN.tef" that no stored response uses and that does not exist yet.
  std::string FreeFileName() const;
  void EnsureWorkingFolder();
  // Deletes every response, with its file, except those still awaiting their confirmation.
  void DropSettledResponses();

  TZOViTEFRespostas responses_;
  TZOViTEFRespClass responseClass_;
  std::string folder_;
  bool saveResponses_;
  bool clearPerSale_;
  std::string identifier_;
  std::string sale_;  // the last non-blank identifier: the sale the stored responses belong to
};
