#include "tef/tests/test_response.h"

#include "util/strings.h"

void TTestResponse::ConteudoToProperty() {
  ImagemComprovante1aVia.clear();
  for (int i = 0; i < Conteudo().Count(); ++i) {
    const TZOViTEFLinha line = Conteudo().Linha(i);
    const TZOViInformacao& value = line.Informacao();
    switch (line.Sequencia() == 0 ? line.Identificacao() : -1) {
      case 37: ValorTotal = value.AsCurrency(); break;
      case 49: DataHoraTransacaoLocal = value.AsTimeStampSQL(); break;
      case 53: Rede = value.AsString(); break;
      case 67: Confirmar = util::Trim(value.AsString()) == "1"; break;
      case 68: Finalizacao = value.AsString(); break;
      case 69: NSU = value.AsString(); break;
      case 70: CodigoAutorizacaoTransacao = value.AsString(); break;
      case 84: ImagemComprovante1aVia = util::Split(value.AsBinary(), '\n'); break;
      default: ProcessarTipoInterno(line); break;
    }
  }
  Sucesso = util::Trim(LeInformacao(0, 0).AsString()) == "0";
}
