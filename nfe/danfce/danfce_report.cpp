// The sale receipt: preparation, issuer header and the texts shared by both receipts.
#include "nfe/danfce/danfce_report.h"

#include <algorithm>

#include "dfe/base/chave_acesso.h"
#include "dfe/base/inscricao_estadual.h"
#include "dfe/base/mascaras.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/time_zone.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/model/document_texts.h"
#include "nfe/money_format.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

using nfe::Align;
using nfe::Arial;
using nfe::ReportBand;
using nfe::TextBox;

namespace {

constexpr double kMargemCabecalho = 2;  // mm at each side of the header, item and payment bands

}  // namespace

TZOViNFeDANFCeFortesFr::TZOViNFeDANFCeFortesFr(const TZOViNFeDANFCeFortes& dono, const pcn::TNFe& nfe,
                                               const nfe::TextMeasure& medida)
    : dono_(dono), nfe_(nfe), medida_(medida) {}

const pcn::TNFe& TZOViNFeDANFCeFortesFr::NFe() const { return nfe_; }

// Throws rather than returning null. Of the texts below, just the QR code and the query address
// come here, and only when the document does not bring its own, so a complete document needs no
// linked component for them.
TZOViNFe& TZOViNFeDANFCeFortesFr::Componente() const {
  if (dono_.ZOViNFe() == nullptr) throw EZOViNFeException("Componente ZOViNFe não atribuído");
  return *dono_.ZOViNFe();
}

// Banda measures its width on such a layout too, so bands and the finished receipt share the same
// roll width and margins.
nfe::ReportLayout TZOViNFeDANFCeFortesFr::NovoLayout() const {
  nfe::ReportLayout layout;
  layout.width = dono_.LarguraBobina;
  TDFeReportFortes::AjustarMargem(layout, dono_);
  return layout;
}

// `margem` is in millimetres and is taken off both sides: 2 mm is about 7.6 report pixels, so the
// band starts 7.6 further in and is about 15.1 narrower than the content.
nfe::BandBuilder TZOViNFeDANFCeFortesFr::Banda(const std::string& nome, double margem) const {
  const double lado = margem * nfe::kPixelsPorMilimetro;
  return nfe::BandBuilder(nome, medida_, lado, NovoLayout().ContentWidth() - 2 * lado);
}

// Each optional part brings its own separator, so a missing one leaves no stray mark: without
// complement or postcode the text reads "Rua A, 10 Centro - Campinas - SP".
std::string TZOViNFeDANFCeFortesFr::MontarEnderecoEmitente(const pcn::TNFe& nfe) {
  const pcn::TEndereco& endereco = nfe.Emit.EnderEmit;
  std::string texto = endereco.xLgr;
  if (!endereco.nro.empty()) texto += ", " + endereco.nro;
  if (!endereco.xCpl.empty()) texto += " " + endereco.xCpl;
  if (!endereco.xBairro.empty()) texto += " " + endereco.xBairro;
  if (!endereco.xMun.empty()) texto += " - " + endereco.xMun;
  if (!endereco.UF.empty()) texto += " - " + endereco.UF;
  // The postcode is a number, so 0 stands for none.
  if (endereco.CEP > 0) texto += " " + dfe::MascararCEPNumerico(endereco.CEP);
  if (!endereco.fone.empty()) texto += " Fone: " + dfe::MascararTelefone(endereco.fone);
  // The mask depends on the state, which is why the address's UF goes along.
  if (!nfe.Emit.IE.empty()) texto += " I.E.: " + dfe::MascararInscricaoEstadual(nfe.Emit.IE, endereco.UF);
  return texto;
}

// The numbers appear as the document holds them, without the masks used in the address line and
// header.
std::string TZOViNFeDANFCeFortesFr::MontarDocumentosEmitente(const pcn::TNFe& nfe) {
  std::string texto = "CNPJ:" + nfe.Emit.CNPJCPF;
  if (!nfe.Emit.IE.empty()) texto += " IE:" + nfe.Emit.IE;
  if (!nfe.Emit.IM.empty()) texto += " IM:" + nfe.Emit.IM;
  return texto;
}

// A QR text already in the document is returned unchanged, so the print matches the XML. Otherwise
// the component builds one from the document's values, and an exception comes up when none is
// linked.
std::string TZOViNFeDANFCeFortesFr::TextoQRCode() const {
  const pcn::TNFe& nfe = NFe();
  if (!util::Trim(nfe.infNFeSupl.qrCode).empty()) return nfe.infNFeSupl.qrCode;
  // A foreign identifier takes precedence and keeps its letters; a CNPJ or CPF is reduced to
  // digits.
  const std::string destinatario =
      !nfe.Dest.idEstrangeiro.empty() ? nfe.Dest.idEstrangeiro : util::SomenteDigitos(nfe.Dest.CNPJCPF);
  return Componente().GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, util::SomenteDigitos(nfe.infNFe.ID), destinatario,
                                   nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS,
                                   nfe.signature.DigestValue, nfe.infNFe.GetVersao());
}

// Same precedence as TextoQRCode: the document's own address first, then the component's for the
// state, environment and version.
std::string TZOViNFeDANFCeFortesFr::UrlConsulta() const {
  const pcn::TNFe& nfe = NFe();
  if (!nfe.infNFeSupl.urlChave.empty()) return nfe.infNFeSupl.urlChave;
  return Componente().GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.GetVersao());
}

// The parts are joined by single blanks whether filled or not, so a missing complement shows as
// two blanks in a row.
std::string TZOViNFeDANFCeFortesFr::MontarEnderecoConsumidor() const {
  const pcn::TEndereco& endereco = NFe().Dest.EnderDest;
  const std::string texto = util::Trim(endereco.xLgr) + " " + util::Trim(endereco.nro) + " " +
                            util::Trim(endereco.xCpl) + " " + util::Trim(endereco.xBairro) + " " +
                            util::Trim(endereco.xMun);
  // With every part empty the joined text is four blanks, which has to count as no address.
  return util::Trim(texto).empty() ? std::string() : texto;
}

// A field left empty means that there is nothing to print for it. Name and document are filled
// just for an identified consumer, the address independently of that.
TZOViNFeDANFCeFortesFr::TextosConsumidor TZOViNFeDANFCeFortesFr::MontarTextosConsumidor() const {
  const pcn::TNFe& nfe = NFe();
  TextosConsumidor textos;
  if (!nfe.Dest.idEstrangeiro.empty() || !nfe.Dest.CNPJCPF.empty()) {
    // The length tells the two documents apart: 11 digits fall under 12 and are masked as a CPF,
    // 14 are masked as a CNPJ. This relies on the number being stored without punctuation.
    const std::string documento = util::Trim(nfe.Dest.CNPJCPF);
    if (!nfe.Dest.idEstrangeiro.empty())
      textos.consumidor = "CONSUMIDOR Id. Estrangeiro: " + nfe.Dest.idEstrangeiro;
    else if (documento.size() < 12)
      textos.consumidor = "CONSUMIDOR CPF: " + dfe::MascararCPF(documento);
    else
      textos.consumidor = "CONSUMIDOR CNPJ: " + dfe::MascararCNPJ(documento);
    if (const std::string nome = pcn::BuyerNameInDocument(nfe); !util::Trim(nome).empty()) textos.nome = nome;
  } else {
    textos.consumidor = "CONSUMIDOR NÃO IDENTIFICADO";
  }
  textos.endereco = MontarEnderecoConsumidor();
  // The authorisation date depends on the protocol: without a protocol number neither is shown,
  // even if a receipt time exists.
  if (!util::Trim(nfe.procNFe.nProt).empty()) {
    textos.protocolo = "Protocolo de Autorização: " + nfe.procNFe.nProt;
    if (!nfe.procNFe.dhRecbto.IsEmpty()) textos.dataAutorizacao = "Data de Autorização " + DataHoraAutorizacao(nfe);
  }
  return textos;
}

// Shows the authorisation time in the document's zone rather than the tax service's: 10:00 at
// -03:00 is 09:00 at -04:00. An empty receipt time gives an empty text.
std::string TZOViNFeDANFCeFortesFr::DataHoraAutorizacao(const pcn::TNFe& nfe) {
  if (nfe.procNFe.dhRecbto.IsEmpty()) return {};
  // A document without a zone of its own gets the one derived from its state code and emission
  // date.
  const std::string fusoDocumento = !nfe.Ide.fusoEmi.empty()
                                        ? nfe.Ide.fusoEmi
                                        : pcn::ObterFusoHorario(pcn::SiglaDoCodigoUF(nfe.Ide.cUF), nfe.Ide.dEmi);
  return util::FormatDateTimeBR(pcn::MudarDeFuso(nfe.procNFe.dhRecbto, nfe.procNFe.fusoRecbto, fusoDocumento));
}

// Returns the grouped access key in black, or a red warning in its place. `cor` is set on both
// paths, so the caller need not initialise it.
std::string TZOViNFeDANFCeFortesFr::ChaveOuAviso(bool avisoSemProtocolo, imaging::Color& cor) const {
  cor = imaging::kBlack;
  // A cStat of 0 means that no answer of the tax service is recorded in the document.
  if (avisoSemProtocolo && NFe().procNFe.cStat == 0) {
    cor = nfe::kVermelho;
    return "NFC-E NÃO ENVIADA PARA SEFAZ";
  }
  return dfe::AgruparChaveAcesso(util::SomenteDigitos(NFe().infNFe.ID));
}

// Loads the state that the bands read later, so it has to run before the first band is built:
// rlbDadosCliche depends on logoCarregado_ and logo_. A QR code that cannot be built throws here,
// before any layout work.
void TZOViNFeDANFCeFortesFr::rlVendaBeforePrint() {
  fNumItem = 0;
  fNumPagto = 0;
  logoCarregado_ = TDFeReportFortes::CarregarLogo(logo_, dono_.Logo);
  qrCode_ = TextoQRCode();
  consumidor_ = MontarTextosConsumidor();
}

// Bands are printed in the order they are pushed, so moving a push moves that part of the receipt.
// Optional bands are left out completely instead of being added empty.
nfe::ReportLayout TZOViNFeDANFCeFortesFr::rlVenda() {
  rlVendaBeforePrint();
  nfe::ReportLayout layout = NovoLayout();
  std::vector<ReportBand>& bandas = layout.bands;
  const pcn::TNFe& nfe = NFe();
  bandas.push_back(rlbDadosCliche());
  bandas.push_back(rlbMsgDANFe());
  if (nfe.Ide.tpEmis != pcn::TpcnTipoEmissao::teNormal || nfe.Ide.tpAmb == pcn::TpcnTipoAmbiente::taHomologacao)
    bandas.push_back(rlbMsgContingenciaBeforePrint());
  if (!Resumido) {
    bandas.push_back(rlbLegendaBeforePrint());
    // The counter is a member because the item bands take no index; the payment loop does the same
    // with fNumPagto.
    for (fNumItem = 0; fNumItem < nfe.Det.Count(); ++fNumItem) {
      const pcn::TProd& prod = nfe.Det[fNumItem].Prod;
      bandas.push_back(rlbDetItemBeforePrint());
      if (dono_.ImprimeDescAcrescItem) {
        // A default Currency is zero, so an absent amount adds no line.
        if (prod.vDesc > util::Currency()) bandas.push_back(rlbDescItemBeforePrint());
        if (prod.vFrete > util::Currency()) bandas.push_back(rlbFreteItemBeforePrint());
        if (prod.vSeg + prod.vOutro > util::Currency()) bandas.push_back(rlbOutroItemBeforePrint());
      }
    }
    bandas.push_back(ReportBand{"rlbGap", 2, {}});
  }

  const pcn::TICMSTot& total = nfe.Total.ICMSTot;
  const util::Currency zero;
  bandas.push_back(rlbTotalBeforePrint());
  if (total.vDesc > zero)
    bandas.push_back(TotalComValor("rlbTotalDesconto", "Descontos R$", "-" + nfe::FormatMoney(total.vDesc), false));
  if (total.vFrete > zero)
    bandas.push_back(TotalComValor("rlbTotalFrete", "Frete R$", "+" + nfe::FormatMoney(total.vFrete), false));
  // Insurance and other costs share one line: 1.00 and 2.50 print as +3.50. Freight has its own.
  if (total.vSeg + total.vOutro > zero)
    bandas.push_back(
        TotalComValor("rlbTotalAcrescimo", "Acréscimos R$", "+" + nfe::FormatMoney(total.vSeg + total.vOutro), false));
  // The amount due appears only when a discount or surcharge was listed. It is the document's vNF,
  // not a sum of the lines above.
  if (total.vFrete + total.vSeg + total.vOutro > zero || total.vDesc > zero)
    bandas.push_back(TotalComValor("rlbTotalAPagar", "VALOR A PAGAR R$", nfe::FormatMoney(total.vNF), true));
  bandas.push_back(rlbPagamentoTitulo());
  for (fNumPagto = 0; fNumPagto < nfe.pag.Count(); ++fNumPagto) bandas.push_back(rlbPagamentoBeforePrint());
  // Change recorded in the document wins; the driver's value is used only when that is zero.
  const util::Currency troco = nfe.pag.vTroco.IsZero() ? dono_.vTroco : nfe.pag.vTroco;
  if (troco > zero) {
    nfe::BandBuilder banda = Banda("rlbTroco", kMargemCabecalho);
    banda.Columns({"lTitTroco", "Troco R$", Arial(7)}, {"lTroco", nfe::FormatMoney(troco), Arial(7), Align::kRight},
                  44);
    bandas.push_back(banda.Finish());
  }

  // Worked out once and handed to the bands below, so all of them show the same texts.
  const TextosChave textos = rlbChaveDeAcessoBeforePrint(dono_.ImprimeQRCodeLateral);
  bandas.push_back(rlbChaveDeAcesso(textos));
  // With the QR code at the side there is no separate consumer band; the side band gets the same
  // texts instead.
  if (!dono_.ImprimeQRCodeLateral) bandas.push_back(rlbConsumidor(textos));
  bandas.push_back(rlbMensagemFiscal(textos));
  bandas.push_back(dono_.ImprimeQRCodeLateral ? rlbQRLateralBeforePrint(textos) : rlbQRCode());
  bandas.push_back(rlbRodapeBeforePrint());
  return layout;
}

// Places the logo first, then stacks the issuer's texts in a second builder covering the space
// left: beside the logo or below it.
ReportBand TZOViNFeDANFCeFortesFr::rlbDadosCliche() const {
  const pcn::TNFe& nfe = NFe();
  nfe::BandBuilder banda = Banda("rlbDadosCliche", kMargemCabecalho);
  const bool lateral = logoCarregado_ && dono_.ImprimeLogoLateral;
  double larguraLogo = dono_.TamanhoLogoWidth;
  double alturaLogo = dono_.TamanhoLogoHeight;
  // Overrides the configured size. For a band 280 wide, a logo of 560 by 200 is scaled by 0.5 to
  // 280 by 100, while one 140 wide keeps its size. The lower bound of 1 prevents a division by
  // zero for an image without width.
  if (logoCarregado_ && dono_.ExpandeLogoMarca) {
    // The logo at its own size, never wider than the band.
    const double escala = std::min(1.0, banda.Width() / std::max(logo_.width(), 1));
    larguraLogo = logo_.width() * escala;
    alturaLogo = logo_.height() * escala;
  }
  const nfe::ImageFit ajuste = dono_.ExpandeLogoMarca ? nfe::ImageFit::kNatural : nfe::ImageFit::kProportional;
  double esquerdaTextos = banda.Left();
  // The cursor is not advanced here, so the texts start level with the top of the logo, shifted
  // right by its width.
  if (lateral) {
    banda.Image("imgLogo", logo_, {banda.Left(), 0, larguraLogo, alturaLogo}, ajuste);
    esquerdaTextos += larguraLogo;
  } else if (logoCarregado_) {
    banda.Image("imgLogo", logo_, {banda.Left() + (banda.Width() - larguraLogo) / 2, 0, larguraLogo, alturaLogo},
                ajuste);
    // Moves past the centred logo; without this the texts would be drawn over it.
    banda.Advance(alturaLogo);
  }
  nfe::BandBuilder cliche("pCliche", medida_, esquerdaTextos, banda.Left() + banda.Width() - esquerdaTextos);
  // Takes over the outer band's position, which lies below a centred logo but is unchanged by one
  // at the side.
  cliche.Advance(banda.Cursor());
  const Align alinhamento = lateral ? Align::kLeft : Align::kCenter;
  if (dono_.ImprimeNomeFantasia) cliche.Text({"lNomeFantasia", nfe.Emit.xFant, Arial(9, true), alinhamento});
  cliche.Text(
      {"lRazaoSocial", "CNPJ: " + dfe::MascararCNPJ(nfe.Emit.CNPJCPF) + " " + nfe.Emit.xNome, Arial(7), alinhamento});
  cliche.Text({"lEndereco", MontarEnderecoEmitente(nfe), Arial(7), alinhamento});
  // The inner builder is moved from and must not be used after this.
  banda.Take(std::move(cliche));
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbMsgDANFe() const {
  nfe::BandBuilder banda = Banda("rlbMsgDANFe", kMargemCabecalho);
  banda.Text(
      {"lMsgDANFe", "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA", Arial(5, true), Align::kCenter});
  return banda.Finish();
}

// The two notices are independent, and a contingency document in the test environment can carry
// both.
ReportBand TZOViNFeDANFCeFortesFr::rlbMsgContingenciaBeforePrint() const {
  const pcn::TNFe& nfe = NFe();
  std::string texto;
  if (nfe.Ide.tpAmb == pcn::TpcnTipoAmbiente::taHomologacao)
    texto += "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\r\nSEM VALOR FISCAL\r\n";
  // The pending notice goes away once the document has a protocol, even though its emission type
  // still says contingency.
  if (nfe.Ide.tpEmis != pcn::TpcnTipoEmissao::teNormal && util::Trim(nfe.procNFe.nProt).empty())
    texto += "EMITIDA EM CONTINGÊNCIA\r\nPendente de Autorização\r\n";
  nfe::BandBuilder banda = Banda("rlbMsgContingencia", kMargemCabecalho);
  banda.SetBackground(nfe::kPrata);
  banda.Text({"lMsgContingencia", texto, Arial(7, true), Align::kCenter});
  return banda.Finish();
}

// The titles are spaced out by measuring them in the font they are drawn with, so a change of font
// has to reach both calls.
ReportBand TZOViNFeDANFCeFortesFr::rlbLegendaBeforePrint() const {
  nfe::BandBuilder banda = Banda("rlbLegenda", kMargemCabecalho);
  const nfe::ReportFont fonte = Arial(7, true);
  const std::string legenda = TDFeReportFortes::EspacejarTextoGrafico("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total",
                                                                      banda.Width() - 10, fonte, medida_);
  // Placing the text does not move the cursor by itself; the height of the placed box is what
  // gives the band its size.
  banda.Advance(banda.PlaceText({"lLegendaItens", legenda, fonte, Align::kRight}, banda.Left(), banda.Width(), false)
                    .rect.height);
  return banda.Finish();
}

// The configured system name replaces the design's text and gets eight blanks after it; with none
// configured the design's text stays as it is.
std::string TZOViNFeDANFCeFortesFr::lSistemaBeforePrint(const std::string& textoDoDesenho) const {
  return dono_.Sistema.empty() ? textoDoDesenho : dono_.Sistema + std::string(8, ' ');
}
