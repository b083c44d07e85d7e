#pragma once
// The result of one card operation (payment, cancellation or administrative function): its raw
// content lines and the typed fields a driver derives from them. The content is what the
// response files hold, so a transaction interrupted by a crash can be settled at the next start.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tef/tef_arquivo.h"
#include "tef/tef_resp_grupos.h"
#include "util/currency.h"
#include "util/datetime.h"

enum class TZOViTEFRespParceladoPor { parcNenhum, parcADM, parcLoja };
enum class TZOViTEFRespTipoOperacao { opOutras, opAvista, opParcelado, opPreDatado };

class TZOViTEFResp {
 public:
  TZOViTEFResp() = default;
  virtual ~TZOViTEFResp() = default;

  TZOViTEFArquivo& Conteudo() { return content_; }
  const TZOViTEFArquivo& Conteudo() const { return content_; }

  // Operation header, item 899-100: "CRT" payment, "CNC" cancellation, "ADM" administrative.
  const std::string& Header() const { return header_; }
  void SetHeader(std::string header) { header_ = std::move(header); }
  int ID() const { return id_; }

  bool TransacaoAprovada() const { return Sucesso; }

  // The response file this response is stored in.
  const std::string& ArqBackup() const { return backupFile_; }
  void SetArqBackup(const std::string& file);

  // The confirmation or undo was sent; setting it writes item 899-001 "S" or "N".
  bool CNFEnviado() const { return confirmationSent_; }
  void SetCNFEnviado(bool sent);

  // Empties the content and the groups and resets every field.
  void Clear();
  // Copies the content and every field from Source, then derives the fields from the copied
  // content again.
  void Assign(const TZOViTEFResp& Source);
  // Derives the typed fields from the content; drivers override it, the base does nothing.
  virtual void ConteudoToProperty() {}
  // Reads the internal items 899-001, 100 to 104 and 500 to 503; any other line is ignored.
  void ProcessarTipoInterno(const TZOViTEFLinha& Linha);
  // Clear, then the content from the file, then ConteudoToProperty. ArqBackup is not set.
  void LeArquivo(const std::string& NomeArquivo);
  TZOViInformacao LeInformacao(int Identificacao, std::int16_t Sequencia) const {
    return content_.LeInformacao(Identificacao, Sequencia);
  }

  std::string DocumentoVinculado;
  util::Currency ValorTotal;
  util::Currency ValorOriginal;
  util::Currency Saque;
  util::Currency Desconto;
  util::Currency TaxaServico;
  int Moeda = 0;
  std::string CMC7;
  char TipoPessoa = ' ';
  std::string DocumentoPessoa;
  util::DateTime DataCheque;
  std::string Rede;
  std::string NSU;
  std::string Finalizacao;
  std::string StatusTransacao;
  int TipoTransacao = 0;
  std::string CodigoAutorizacaoTransacao;
  std::int64_t NumeroLoteTransacao = 0;
  util::DateTime DataHoraTransacaoHost;
  util::DateTime DataHoraTransacaoLocal;
  int TipoParcelamento = 0;
  int QtdParcelas = 0;
  util::DateTime DataPreDatado;
  std::string NSUTransacaoCancelada;
  util::DateTime DataHoraTransacaoCancelada;
  int QtdLinhasComprovante = 0;
  std::string TextoEspecialOperador;
  std::string TextoEspecialCliente;
  std::string Autenticacao;
  std::string Banco;
  std::string Agencia;
  std::string AgenciaDC;
  std::string Conta;
  std::string ContaDC;
  std::string Cheque;
  std::string ChequeDC;
  std::string NomeAdministradora;
  util::DateTime DataHoraTransacaoComprovante;
  std::string Trailer;
  std::string BIN;
  std::string CodigoBandeiraPadrao;
  TZOViTEFRespListaCB CorrespBancarios;
  std::string CodigoOperadoraCelular;
  std::string NomeOperadoraCelular;
  std::string NumeroRecargaCelular;
  util::Currency ValorRecargaCelular;
  TZOViTEFRespParcelas Parcelas;
  std::vector<std::string> ImagemComprovante1aVia;
  std::vector<std::string> ImagemComprovante2aVia;
  std::string ArqRespPendente;
  bool Confirmar = false;
  bool ViaClienteReduzida = false;
  util::DateTime DataVencimento;
  std::string Instituicao;
  std::string ModalidadePagto;
  std::string ModalidadePagtoDescrita;
  std::string ModalidadePagtoExtenso;
  std::string CodigoRedeAutorizada;
  bool Debito = false;
  bool Credito = false;
  bool Voucher = false;
  bool Digitado = false;
  TZOViTEFRespParceladoPor ParceladoPor = TZOViTEFRespParceladoPor::parcNenhum;
  util::Currency ValorEntradaCDC;
  util::DateTime DataEntradaCDC;
  TZOViTEFRespTipoOperacao TipoOperacao = TZOViTEFRespTipoOperacao::opOutras;
  std::string QRCode;
  std::string IdCarteiraDigital;
  std::string NomeCarteiraDigital;
  std::string CodigoPSP;
  std::string NSU_TEF;
  TZOViTEFRespNFCeSAT NFCeSAT;
  int IdPagamento = 0;
  int IdRespostaFiscal = 0;
  std::string SerialPOS;
  std::string Estabelecimento;
  bool Sucesso = false;

 protected:
  // Copies of the base part only, for Clear and Assign; a response is never copied whole.
  TZOViTEFResp(const TZOViTEFResp&) = default;
  TZOViTEFResp& operator=(const TZOViTEFResp&) = default;

 private:
  TZOViTEFArquivo content_;
  std::string header_;
  int id_ = 0;
  std::string backupFile_;
  bool confirmationSent_ = false;
};

// Creates an empty response of the class a driver works with.
using TZOViTEFRespClass = std::unique_ptr<TZOViTEFResp> (*)();

namespace tef {

std::string_view EnumName(TZOViTEFRespParceladoPor value);

template <class Response>
std::unique_ptr<TZOViTEFResp> NewResponse() {
  return std::make_unique<Response>();
}

}  // namespace tef

// An owning list of responses.
class TZOViTEFRespostas {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(std::unique_ptr<TZOViTEFResp> response);
  TZOViTEFResp& Objects(int Index) const;
  void Delete(int Index);
  void Clear() { items_.clear(); }

 private:
  std::size_t Checked(int index) const;

  std::vector<std::unique_ptr<TZOViTEFResp>> items_;
};
