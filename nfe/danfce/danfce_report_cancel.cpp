// The cancellation receipt.
#include "dfe/base/mascaras.h"
#include "dfe/layout/layout_text.h"
#include "imaging/qr_code.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "util/number_format.h"
#include "util/strings.h"

using nfe::Align;
using nfe::Arial;
using nfe::ReportBand;

namespace {

// Lays out the receipt of a cancelled NFC-e as a list of bands. rlCancelamento prepares the shared
// state first and then appends the bands in the order they print, from issuer and title down to
// the QR code footer. The band methods are const: they read the document through NFe() and the
// options through dono_, and they hand their result back instead of storing it. The footer draws
// from qrCode_, so the preparation must come before it.
constexpr double kMargem = 2;  // mm at each side of every band
constexpr double kLarguraCaixaQRCode = 256;
constexpr double kAlturaCaixaQRCode = 137;

}  // namespace

// Puts the item and payment positions back to the start, so an earlier layout by the same object
// leaves nothing behind, and keeps the QR text in qrCode_ because the const footer method cannot
// build and store it itself.
void TZOViNFeDANFCeFortesFr::rlCancelamentoBeforePrint() {
  fNumItem = 0;
  fNumPagto = 0;
  qrCode_ = TextoQRCode();
}

nfe::ReportLayout TZOViNFeDANFCeFortesFr::rlCancelamento() {
  rlCancelamentoBeforePrint();
  nfe::ReportLayout layout = NovoLayout();
  layout.bands.push_back(RLBand11());
  layout.bands.push_back(RLBand10());
  // This receipt lists no items, so the summary option removes just a separator line here.
  if (!Resumido) layout.bands.push_back(RLBand12());
  // The test covers the whole band, so a document without complementary text prints neither the
  // heading nor its separator.
  if (!NFe().InfAdic.infCpl.empty()) layout.bands.push_back(rlbMensagemContribuinteCancBeforePrint());
  layout.bands.push_back(rlbConsumidorCancBeforePrint());
  layout.bands.push_back(rlbMensagemFiscalCancBeforePrint());
  layout.bands.push_back(rlbRodapeCanc());
  return layout;
}

// Returns the builder still open: the caller adds its texts below the line and must call Finish to
// obtain the band.
nfe::BandBuilder TZOViNFeDANFCeFortesFr::BandaDoSumario(const std::string& nome) const {
  nfe::BandBuilder banda = Banda(nome, kMargem);
  banda.Line(2, 8);
  return banda;
}

ReportBand TZOViNFeDANFCeFortesFr::RLBand11() const {
  const pcn::TNFe& nfe = NFe();
  nfe::BandBuilder banda = Banda("RLBand11", kMargem);
  banda.Text({"lNomeFantasiaCanc", nfe.Emit.xFant, Arial(11, true), Align::kCenter});
  banda.Text({"lRazaoSocialCanc", nfe.Emit.xNome, Arial(7), Align::kCenter});
  banda.Text({"lEmitCNPJ_IE_IM_Camc", MontarDocumentosEmitente(nfe), Arial(7), Align::kCenter});
  banda.Text({"lEnderecoCanc", MontarEnderecoEmitente(nfe), Arial(7), Align::kCenter});
  banda.Line(1, 8);
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::RLBand10() const {
  nfe::BandBuilder banda = Banda("RLBand10", kMargem);
  for (const char* linha :
       {"DANFE NFC-e - Documento Auxiliar", "da Nota Fiscal Eletrônica para Consumidor Final", "DOCUMENTO CANCELADO"})
    banda.Text({"lTituloCanc", linha, Arial(8, true), Align::kCenter});
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::RLBand12() const {
  nfe::BandBuilder banda = Banda("RLBand12", kMargem);
  banda.Line(1, 8);
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbMensagemContribuinteCancBeforePrint() const {
  nfe::BandBuilder banda = BandaDoSumario("rlbMensagemContribuinteCanc");
  banda.Text({"lTitMensagemContribuinteCanc", "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE", Arial(6, true),
              Align::kCenter});
  // Semicolons in the complementary text stand for line breaks: "Troca em 7 dias;Obrigado" is
  // passed on with a carriage return between the two parts.
  banda.Text({"lObservacoesCanc", util::ReplaceAll(NFe().InfAdic.infCpl, ";", "\r"), Arial(7), Align::kCenter});
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbConsumidorCancBeforePrint() const {
  const pcn::TDest& dest = NFe().Dest;
  std::string consumidor;
  // A foreign identification wins over CNPJCPF when both are filled in; the consumer counts as
  // unidentified when both are empty.
  if (dest.idEstrangeiro.empty() && dest.CNPJCPF.empty()) {
    consumidor = "CONSUMIDOR NÃO IDENTIFICADO";
  } else if (!dest.idEstrangeiro.empty()) {
    consumidor = "CONSUMIDOR ID Estrangeiro: " + dest.idEstrangeiro + " " + dest.xNome;
  } else {
    const std::string documento = util::Trim(dest.CNPJCPF);
    // A CPF has 11 digits and a CNPJ 14, so fewer than 12 characters means CPF. The count is made
    // on the trimmed text as it stands, which presumes digits without punctuation.
    consumidor = (documento.size() < 12 ? "CONSUMIDOR CPF: " + dfe::MascararCPF(documento)
                                        : "CONSUMIDOR CNPJ: " + dfe::MascararCNPJ(documento)) +
                 " " + dest.xNome;
  }
  nfe::BandBuilder banda = BandaDoSumario("rlbConsumidorCanc");
  banda.Text({"lTitConsumidorCanc", "CONSUMIDOR", Arial(7, true), Align::kCenter});
  banda.Text({"lCPF_CNPJ_ID_Canc", consumidor, Arial(7), Align::kCenter});
  banda.Text({"lEnderecoConsumidorCanc", MontarEnderecoConsumidor(), Arial(7), Align::kCenter});
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbMensagemFiscalCancBeforePrint() const {
  const pcn::TNFe& nfe = NFe();
  std::string mensagem;
  // The test environment takes precedence: a document issued there in contingency shows the test
  // notice alone. A normal emission in production leaves the message empty.
  if (nfe.Ide.tpAmb == pcn::TpcnTipoAmbiente::taHomologacao)
    mensagem = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  else if (nfe.Ide.tpEmis != pcn::TpcnTipoEmissao::teNormal)
    mensagem = "EMITIDA EM CONTINGÊNCIA";

  nfe::BandBuilder banda = BandaDoSumario("rlbMensagemFiscalCanc");
  banda.Text({"lMensagemFiscalCanc", mensagem, Arial(6, true), Align::kCenter});
  banda.Text({"lNumeroSerieCanc",
              "Número " + pcn::InteiroComZeros(nfe.Ide.nNF, 9) + " - Série " + pcn::InteiroComZeros(nfe.Ide.serie, 3),
              Arial(7), Align::kCenter});
  banda.Text({"lEmissaoViaCanc",
              "Emissão " + util::FormatDateTimeBR(nfe.Ide.dEmi) + " - Via " +
                  (dono_.ViaConsumidor ? "Consumidor" : "Estabelecimento"),
              Arial(7), Align::kCenter});
  banda.Line(1, 8);
  const std::string consulte = "Consulte pela Chave de Acesso em " + UrlConsulta();
  nfe::ReportFont fonteConsulte = Arial(7);
  // Works on a local copy of the font, so the 7 pt of the other texts is untouched. It must run
  // before the next line, which prints with whatever size results for this address and band width.
  TDFeReportFortes::DiminuirFonteSeNecessario(fonteConsulte, consulte, banda.Width(), 5, medida_);
  banda.Text({"lTitConsulteChaveCanc", consulte, fonteConsulte, Align::kCenter});
  banda.Text({"lTitChaveDeAcessoCanc", "CHAVE DE ACESSO", Arial(7, true), Align::kCenter});
  imaging::Color cor = imaging::kBlack;
  // The call receives cor as an output, so it has to come before the text that uses the colour;
  // black stands unless the call changes it.
  const std::string chave = ChaveOuAviso(true, cor);
  banda.Text({"lChaveDeAcessoCanc", chave, Arial(7), Align::kCenter, cor});
  // Depends on the driver's Cancelada option and not on the document, whereas the "DOCUMENTO
  // CANCELADO" title in RLBand10 prints regardless.
  banda.Text({"lCanceladaCanc", dono_.Cancelada ? "NFC-e CANCELADA" : "", Arial(7, true), Align::kCenter});
  banda.Text({"rllFisco", nfe.procNFe.xMsg, Arial(7), Align::kCenter});
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbRodapeCanc() const {
  const pcn::TNFe& nfe = NFe();
  nfe::BandBuilder banda = BandaDoSumario("rlbRodapeCanc");
  banda.Text({"lTitQRCodeCanc", "Consulta via leitor de QR Code", Arial(7), Align::kCenter});
  // Centres the box in the usable width: with 280 px available, (280 - 256) / 2 leaves 12 px at
  // each side. The box is given as an explicit rectangle at the cursor, so the Advance that
  // follows moves past its height before the protocol is written.
  banda.QrCode("imgQRCodeCanc", imaging::DesenharQRCode(qrCode_, imaging::QrEncoding::kUtf8WithoutBom),
               {banda.Left() + (banda.Width() - kLarguraCaixaQRCode) / 2, banda.Cursor(), kLarguraCaixaQRCode,
                kAlturaCaixaQRCode});
  banda.Advance(kAlturaCaixaQRCode);
  const std::string recebimento = DataHoraAutorizacao(nfe);
  banda.Text({"lProtocoloCanc", "Protocolo de Autorização: " + nfe.procNFe.nProt + " " + recebimento, Arial(6, true),
              Align::kCenter});
  const nfe::TextBox sistema{"lSistemaCanc", lSistemaBeforePrint("Projeto ZOVi"), Arial(6, true, true), Align::kRight};
  // The height comes from the box as placed, so the final blank space starts below the system text
  // whatever its size.
  banda.Advance(banda.PlaceText(sistema, banda.Left(), banda.Width(), false).rect.height);
  banda.Advance(dono_.EspacoFinal);
  return banda.Finish();
}
