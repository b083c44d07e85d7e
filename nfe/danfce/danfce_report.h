#pragma once
// TZOViNFeDANFCeFortesFr: the DANFCe receipt of one print, laid out as bands for a receipt
// roll. rlVenda is the receipt of an issued NFC-e (authorised, or issued in contingency
// and pending), rlCancelamento that of a cancelled one. The texts, fonts and conditions
// of every band follow the layout of the consumer receipt; the document is the driver's
// current one and the options are the driver's.
#include <QImage>

#include <string>

#include "nfe/danfce/report_layout.h"

class TZOViNFe;
class TZOViNFeDANFCeFortes;
namespace pcn {
class TNFe;
}  // namespace pcn

// Export filter chosen by the driver: none (print or preview), PDF, or HTML (offered by the
// report family, passed by no print operation).
enum class TZOViNFeDANFCeFiltro { fiNenhum, fiPDF, fiHTML };

class TZOViNFeDANFCeFortesFr {
 public:
  // The receipt of `nfe` (the driver's current document) with the driver's options, its
  // texts measured with `medida`.
  TZOViNFeDANFCeFortesFr(const TZOViNFeDANFCeFortes& dono, const pcn::TNFe& nfe, const nfe::TextMeasure& medida);

  const TZOViNFeDANFCeFortes& ZOViNFeDANFCeFortes() const { return dono_; }

  // Suppresses the item block (legend, items, their adjustments and the gap).
  bool Resumido = false;
  TZOViNFeDANFCeFiltro Filtro = TZOViNFeDANFCeFiltro::fiNenhum;

  // The two receipts laid out: page width LarguraBobina, the driver's margins.
  nfe::ReportLayout rlVenda();
  nfe::ReportLayout rlCancelamento();

  // "Rua, 100 Sala 2 Centro - Cidade - UF 01001-000 Fone: (11)3333-4444 I.E.: 110.042.490.114"
  // with each part only when given.
  static std::string MontarEnderecoEmitente(const pcn::TNFe& nfe);
  // "CNPJ:<digits>[ IE:<IE>][ IM:<IM>]".
  static std::string MontarDocumentosEmitente(const pcn::TNFe& nfe);
  // Every "[DesProd]" of the line replaced by the description cut or padded with blanks to
  // n characters, n the first from 10 on that makes the line at least `largura` - 40 px
  // wide; empty when `largura` is 40 px or less.
  static std::string PreencherDescricaoProduto(const std::string& linha, const std::string& descricao, double largura,
                                               const nfe::ReportFont& fonte, const nfe::TextMeasure& medida);
  // The authorisation's date-time text on the clock of the document's own zone, as its
  // emission is printed: the zone dhEmi was read with, else the one the settings give the
  // issuer's state (which the document was written with). Empty without a date.
  static std::string DataHoraAutorizacao(const pcn::TNFe& nfe);

 private:
  // What the consumer block shows; an empty text is a hidden control.
  struct TextosConsumidor {
    std::string consumidor;
    std::string nome;
    std::string endereco;
    std::string protocolo;
    std::string dataAutorizacao;
  };
  // The texts of the access-key, number and fiscal-message controls.
  struct TextosChave {
    std::string sufixoVia;
    std::string mensagemFiscal;
    std::string contingencia;
    std::string numeroSerie;  // one line, or four in the lateral layout
    std::string urlConsulta;
    std::string chave;
    imaging::Color corChave = imaging::kBlack;
  };
  // One line of an item: the first line, the quantity line and the item total.
  struct LinhaItem {
    std::string linha;
    std::string quantidade;
    std::string total;
  };

  nfe::ReportLayout NovoLayout() const;
  // A band whose controls leave `margem` millimetres at each side.
  nfe::BandBuilder Banda(const std::string& nome, double margem) const;
  const pcn::TNFe& NFe() const;
  // The linked NF-e component, which builds the QR code and consult address a document
  // lacks; without one EZOViNFeException "Componente ZOViNFe não atribuído".
  TZOViNFe& Componente() const;
  // The document's consult address, else the component's for its state and environment.
  std::string UrlConsulta() const;

  void rlVendaBeforePrint();
  std::string TextoQRCode() const;
  TextosConsumidor MontarTextosConsumidor() const;
  std::string MontarEnderecoConsumidor() const;
  TextosChave rlbChaveDeAcessoBeforePrint(bool lateral) const;
  std::string ChaveOuAviso(bool avisoSemProtocolo, imaging::Color& cor) const;

  nfe::ReportBand rlbDadosCliche() const;
  nfe::ReportBand rlbMsgDANFe() const;
  nfe::ReportBand rlbMsgContingenciaBeforePrint() const;
  nfe::ReportBand rlbLegendaBeforePrint() const;
  nfe::ReportBand rlbDetItemBeforePrint() const;
  LinhaItem MontarItemEmUmaLinha(const std::string& numero, const std::string& codigo, const std::string& quantidade,
                                 const std::string& unidade, const std::string& valorUnitario,
                                 const std::string& total) const;
  LinhaItem MontarItemEmDuasLinhas(const std::string& numero, const std::string& codigo, const std::string& quantidade,
                                   const std::string& unidade, const std::string& valorUnitario,
                                   const std::string& total) const;
  LinhaItem MontarItemDescricaoCompleta(const std::string& numero, const std::string& codigo,
                                        const std::string& quantidade, const std::string& unidade,
                                        const std::string& valorUnitario, const std::string& total) const;
  std::string LinhaQuantidade(const std::string& quantidade, const std::string& unidade,
                              const std::string& valorUnitario) const;
  // The current item's description as its document carries it, trimmed.
  std::string Descricao() const;
  nfe::ReportBand rlbDescItemBeforePrint() const;
  nfe::ReportBand rlbFreteItemBeforePrint() const;
  nfe::ReportBand rlbOutroItemBeforePrint() const;
  nfe::ReportBand AjusteDoItem(const std::string& banda, const nfe::ReportFont& fonte, const std::string& titulo,
                               const std::string& valor, double largura, const std::string* liquido) const;
  nfe::ReportBand rlbTotalBeforePrint() const;
  // A total with its value in a column at the right: 64 px with a bold title, else 44 px.
  nfe::ReportBand TotalComValor(const std::string& banda, const std::string& titulo, const std::string& valor,
                                bool tituloNegrito) const;
  nfe::ReportBand rlbPagamentoTitulo() const;
  nfe::ReportBand rlbPagamentoBeforePrint() const;
  nfe::ReportBand rlbChaveDeAcesso(const TextosChave& textos) const;
  // The consumer, number, protocol, contingency (and, beside the QR code, fiscal message)
  // texts that say something: 7 pt in the consumer band, 6 pt and named with a "1" beside
  // the QR code.
  void TextosDoConsumidor(nfe::BandBuilder& banda, const TextosChave& textos, bool lateral) const;
  nfe::ReportBand rlbConsumidor(const TextosChave& textos) const;
  nfe::ReportBand rlbMensagemFiscal(const TextosChave& textos) const;
  nfe::ReportBand rlbQRCode() const;
  nfe::ReportBand rlbQRLateralBeforePrint(const TextosChave& textos) const;
  nfe::ReportBand rlbRodapeBeforePrint() const;
  std::string lSistemaBeforePrint(const std::string& textoDoDesenho) const;

  void rlCancelamentoBeforePrint();
  nfe::ReportBand RLBand11() const;
  nfe::ReportBand RLBand10() const;
  nfe::ReportBand RLBand12() const;
  nfe::ReportBand rlbMensagemContribuinteCancBeforePrint() const;
  nfe::ReportBand rlbConsumidorCancBeforePrint() const;
  nfe::ReportBand rlbMensagemFiscalCancBeforePrint() const;
  nfe::ReportBand rlbRodapeCanc() const;
  // A band of the cancellation receipt's summary, opened by its 2 px line.
  nfe::BandBuilder BandaDoSumario(const std::string& nome) const;

  const TZOViNFeDANFCeFortes& dono_;
  const pcn::TNFe& nfe_;
  const nfe::TextMeasure& medida_;
  int fNumItem = 0;
  int fNumPagto = 0;
  // Prepared before the bands.
  std::string qrCode_;
  QImage logo_;
  bool logoCarregado_ = false;
  TextosConsumidor consumidor_;
};
