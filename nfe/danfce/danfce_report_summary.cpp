// The sale receipt's summary: consult address and key, consumer, fiscal message, QR code
// and footer.
#include "dfe/layout/layout_text.h"
#include "imaging/qr_code.h"
#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/money_format.h"
#include "util/number_format.h"
#include "util/strings.h"

using nfe::Align;
using nfe::Arial;
using nfe::ReportBand;

namespace {

constexpr double kMargemChave = 2;   // mm: the band's 1 mm and 1 mm inside at each side
constexpr double kMargemQRCode = 1;  // mm
constexpr double kMargemRodape = 2;  // mm
// Unlike the margins above, these sizes are already report pixels and go straight into a
// ReportRect.
constexpr double kAlturaQRCode = 137;
constexpr double kLarguraPainelQRLateral = 144;
constexpr double kAlturaQRLateral = 120;

}  // namespace

// Gathers the texts that several bands share. An empty protocol number decides both the copy
// suffix and the contingency notice; a notice or fiscal message left empty here is skipped when
// its block is laid out.
TZOViNFeDANFCeFortesFr::TextosChave TZOViNFeDANFCeFortesFr::rlbChaveDeAcessoBeforePrint(bool lateral) const {
  const pcn::TNFe& nfe = NFe();
  const bool semProtocolo = nfe.procNFe.nProt.empty();
  TextosChave textos;
  if (semProtocolo) textos.sufixoVia = std::string(" Via ") + (dono_.ViaConsumidor ? "Consumidor" : "Empresa");
  // The notice ends in CR LF so that xMsg starts on a line of its own; with xMsg empty, that last
  // break opens no further line.
  if (nfe.Ide.tpAmb == pcn::TpcnTipoAmbiente::taHomologacao)
    textos.mensagemFiscal = "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\r\nSEM VALOR FISCAL\r\n";
  textos.mensagemFiscal += nfe.procNFe.xMsg;
  // An emission type other than normal is not enough: once the protocol number is there, the
  // notice goes away.
  if (nfe.Ide.tpEmis != pcn::TpcnTipoEmissao::teNormal && semProtocolo)
    textos.contingencia = "EMITIDA EM CONTINGÊNCIA\r\nPendente de Autorização";
  const std::string numero = pcn::InteiroComZeros(nfe.Ide.nNF, 9);
  const std::string serie = pcn::InteiroComZeros(nfe.Ide.serie, 3);
  const std::string emissao = util::FormatDateTimeBR(nfe.Ide.dEmi);
  // The side form breaks the text into short lines for the narrow column. The stacked form runs it
  // on, which is why sufixoVia begins with a blank.
  textos.numeroSerie =
      lateral ? "NFC-e nº " + numero + " \r\nSérie " + serie + " \r\n" + emissao + "\r\n" + textos.sufixoVia
              : "NFC-e nº " + numero + " Série " + serie + " " + emissao + textos.sufixoVia;
  textos.urlConsulta = UrlConsulta();
  textos.chave = ChaveOuAviso(nfe.Ide.tpEmis == pcn::TpcnTipoEmissao::teNormal, textos.corChave);
  return textos;
}

ReportBand TZOViNFeDANFCeFortesFr::rlbChaveDeAcesso(const TextosChave& textos) const {
  nfe::BandBuilder banda = Banda("rlbChaveDeAcesso", kMargemChave);
  banda.Text({"lTitConsulteChave", "Consulte pela Chave de Acesso em", Arial(7, true), Align::kCenter});
  nfe::ReportFont fonteUrl = Arial(10);
  // The address shrinks from 10 pt down to 5 pt to fit one line; if it is still too wide at 5 pt,
  // Text breaks it over several lines.
  TDFeReportFortes::DiminuirFonteSeNecessario(fonteUrl, textos.urlConsulta, banda.Width(), 5, medida_);
  banda.Text({"lURLConsulta", textos.urlConsulta, fonteUrl, Align::kCenter});
  banda.Text({"lChaveDeAcesso", textos.chave, Arial(7), Align::kCenter, textos.corChave});
  return banda.Finish();
}

// Lays out one table of texts, in its order, for both receipt forms: Arial 7 with negrito when
// stacked, Arial 6 with negritoLateral beside the QR code.
void TZOViNFeDANFCeFortesFr::TextosDoConsumidor(nfe::BandBuilder& banda, const TextosChave& textos,
                                                bool lateral) const {
  struct Texto {
    const char* nome;
    const std::string& valor;
    bool negrito;
    bool negritoLateral;
    bool soLateral;
  };
  const Texto textosDoBloco[] = {
      {"lConsumidor", consumidor_.consumidor, true, true, false},
      {"lNomeConsumidor", consumidor_.nome, false, true, false},
      {"lEnderecoConsumidor", consumidor_.endereco, false, false, false},
      {"lNumeroSerie", textos.numeroSerie, true, true, false},
      {"lProtocolo", consumidor_.protocolo, false, true, false},
      {"lDataAutorizacao", consumidor_.dataAutorizacao, false, true, false},
      {"lContingencia", textos.contingencia, true, true, false},
      {"lMensagemFiscal", textos.mensagemFiscal, false, false, true},
  };
  for (const Texto& texto : textosDoBloco) {
    // The stacked form leaves the fiscal message to rlbMensagemFiscal. Blank texts must be skipped
    // because Text would still give them the height of a line.
    if ((texto.soLateral && !lateral) || util::Trim(texto.valor).empty()) continue;
    const nfe::ReportFont fonte = lateral ? Arial(6, texto.negritoLateral) : Arial(7, texto.negrito);
    banda.Text({std::string(texto.nome) + (lateral ? "1" : ""), texto.valor, fonte, Align::kCenter});
  }
}

ReportBand TZOViNFeDANFCeFortesFr::rlbConsumidor(const TextosChave& textos) const {
  nfe::BandBuilder banda = Banda("rlbConsumidor", kMargemChave);
  TextosDoConsumidor(banda, textos, false);
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbMensagemFiscal(const TextosChave& textos) const {
  nfe::BandBuilder banda = Banda("rlbMensagemFiscal", kMargemRodape);
  if (dono_.Cancelada) banda.Text({"lCancelada", "NFC-e CANCELADA", Arial(7, true), Align::kCenter});
  // Beside the QR code, TextosDoConsumidor already prints this message, so it is left out here.
  if (!dono_.ImprimeQRCodeLateral && !util::Trim(textos.mensagemFiscal).empty())
    banda.Text({"lMensagemFiscal", textos.mensagemFiscal, Arial(7), Align::kCenter});
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbQRCode() const {
  nfe::BandBuilder banda = Banda("rlbQRCode", kMargemQRCode);
  banda.QrCode("imgQRCode", imaging::DesenharQRCode(qrCode_, imaging::QrEncoding::kUtf8WithoutBom),
               {banda.Left(), 0, banda.Width(), kAlturaQRCode});
  banda.Advance(kAlturaQRCode);
  return banda.Finish();
}

// Sets the QR code panel at the left and the consumer texts in a column at its right; Finish makes
// the band high enough for the taller of the two.
ReportBand TZOViNFeDANFCeFortesFr::rlbQRLateralBeforePrint(const TextosChave& textos) const {
  nfe::BandBuilder banda = Banda("rlbQRLateral", kMargemQRCode);
  banda.QrCode("imgQRCodeLateral", imaging::DesenharQRCode(qrCode_, imaging::QrEncoding::kUtf8WithoutBom),
               {banda.Left(), 0, kLarguraPainelQRLateral, kAlturaQRLateral});
  const double margemInterna = nfe::kPixelsPorMilimetro;
  // A separate builder starts its own cursor at the top. Its left edge is already in band
  // coordinates, so Take can move the controls over unchanged.
  nfe::BandBuilder coluna("pQRLateral", medida_, banda.Left() + kLarguraPainelQRLateral,
                          banda.Width() - kLarguraPainelQRLateral - margemInterna);
  TextosDoConsumidor(coluna, textos, true);
  banda.Take(std::move(coluna));
  return banda.Finish();
}

ReportBand TZOViNFeDANFCeFortesFr::rlbRodapeBeforePrint() const {
  const pcn::TNFe& nfe = NFe();
  nfe::BandBuilder banda = Banda("rlbRodape", kMargemRodape);
  std::string observacoes;
  if (dono_.ImprimeInfContr) {
    for (int i = 0; i < nfe.InfAdic.obsCont.Count(); ++i) {
      const pcn::TobsItem& obs = nfe.InfAdic.obsCont[i];
      // Each semicolon becomes a line break: "Mesa: 4;Caixa 2" prints as "Mesa: 4" above "Caixa
      // 2".
      observacoes += util::ReplaceAll(obs.xCampo + ": " + obs.xTexto, ";", "\r") + "\r\n";
    }
  }
  // infCpl does not depend on ImprimeInfContr, which governs just the obsCont entries.
  if (!nfe.InfAdic.infCpl.empty()) observacoes += util::ReplaceAll(nfe.InfAdic.infCpl, ";", "\r") + "\r\n";
  if (!observacoes.empty()) banda.Text({"lObservacoes", observacoes, Arial(7), Align::kCenter});

  std::string tributos;
  const util::Currency federal = dono_.vTribFed, estadual = dono_.vTribEst, municipal = dono_.vTribMun;
  // The split by level needs a sum above zero. With trbSeparadamente and three zero amounts, the
  // next branch still prints the invoice's own total when vTotTrib is above zero.
  if (dono_.ImprimeTributos == TpcnTributos::trbSeparadamente && federal + estadual + municipal > util::Currency()) {
    tributos = "Tributos Incidentes Lei Federal 12.741/12 - Total R$ " +
               nfe::FormatMoney(federal + estadual + municipal) + " Federal R$ " + nfe::FormatMoney(federal) +
               " Estadual R$ " + nfe::FormatMoney(estadual) + " Municipal R$ " + nfe::FormatMoney(municipal);
  } else if (dono_.ImprimeTributos != TpcnTributos::trbNenhum && nfe.Total.ICMSTot.vTotTrib > util::Currency()) {
    tributos = "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + nfe::FormatMoney(nfe.Total.ICMSTot.vTotTrib);
  }
  if (!tributos.empty()) banda.Text({"lTitLei12741", tributos, Arial(7), Align::kCenter});

  const nfe::TextBox sistema{"lSistema", lSistemaBeforePrint("Projeto ZOVi  "), Arial(6, true, true), Align::kRight};
  // Unwrapped and right aligned, a long text grows to the left. PlaceText does not move the
  // cursor, so the height is added by hand before EspacoFinal.
  banda.Advance(banda.PlaceText(sistema, banda.Left(), banda.Width(), false).rect.height);
  banda.Advance(dono_.EspacoFinal);
  return banda.Finish();
}
