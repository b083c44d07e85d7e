#pragma once
// The groups a response holds besides its typed fields: installments, bank-correspondent bills
// and the card data of the fiscal document. Copying a group or a list copies every field and
// item; assigning a default-made group clears it.
#include <string>
#include <vector>

#include "util/currency.h"
#include "util/datetime.h"

struct TZOViTEFRespParcela {
  util::DateTime Vencimento;
  util::Currency Valor;
  std::string NSUParcela;
};

using TZOViTEFRespParcelas = std::vector<TZOViTEFRespParcela>;

// One bill paid through a bank correspondent.
struct TZOViTEFRespCB {
  util::Currency Acrescimo;
  util::DateTime DataPagamento;
  util::DateTime DataVencimento;
  util::Currency Desconto;
  std::string Documento;
  std::string NSUCancelamento;
  std::string NSUTransacaoCB;
  int TipoDocumento = 0;
  util::Currency ValorOriginal;
  util::Currency ValorPago;
};

struct TZOViTEFRespListaCB {
  std::vector<TZOViTEFRespCB> Titulos;
  util::Currency TotalTitulos;
  util::Currency TotalTitulosNaoPago;
};

// Card data for the card group of the fiscal document.
struct TZOViTEFRespNFCeSAT {
  std::string CodCredenciadora;
  std::string Autorizacao;
  std::string Bandeira;
  std::string CNPJCredenciadora;
  std::string DonoCartao;
  std::string DataExpiracao;
  std::string UltimosQuatroDigitos;
};
