#pragma once
// The receipt printer. The caller hands it UTF-8 text with formatting tags; the printer
// converts the text to its code page, a dialect chosen by the model turns each tag into that
// model's command bytes, and the result goes to the printer through the component's own
// device port, preceded by the dialect's initialisation after each activation. Every step
// can be traced to a log file or to the OnGravarLog handler. One thread at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/ports/device.h"
#include "devices/printer/line_buffer.h"
#include "devices/printer/pos_printer_class.h"
#include "devices/printer/pos_printer_config.h"
#include "devices/printer/pos_printer_types.h"
#include "devices/printer/tag_processor.h"

namespace devices {

class TZOViPosPrinterHook;

class TZOViPosPrinter {
 public:
  // Time-out of the printer's port, in place of the device's own default.
  static constexpr int kTimeOutPorta = 300;
  // Least time-out of a status or information read over the network.
  static constexpr int kTimeOutMinimoTCP = 1500;

  TZOViPosPrinter();
  ~TZOViPosPrinter();
  TZOViPosPrinter(const TZOViPosPrinter&) = delete;
  TZOViPosPrinter& operator=(const TZOViPosPrinter&) = delete;

  // Called once the owner has set the printer up: the OnEnviarStringDevice handler set then
  // is the one restored when an external dialect is left.
  void Loaded();

  TZOViPosPrinterModelo Modelo() const { return modelo_; }
  // Deactivates first and replaces the dialect; ppExterno needs ModeloExterno
  // ("Nenhum Modelo Externo atribuído").
  void SetModelo(TZOViPosPrinterModelo value);
  // A dialect supplied by the caller, never freed by the printer; setting one selects it.
  TZOViPosPrinterClass* ModeloExterno() const { return modeloExterno_; }
  void SetModeloExterno(TZOViPosPrinterClass* value);
  // The current dialect.
  TZOViPosPrinterClass& PosPrinter() const { return *posPrinterClass_; }
  const std::vector<std::string>& TagsNaoSuportadas() const { return posPrinterClass_->TagsNaoSuportadas(); }

  const std::string& Porta() const { return device_.Porta(); }
  void SetPorta(const std::string& value) { device_.SetPorta(value); }
  TZOViDevice& Device() { return device_; }
  const TZOViDevice& Device() const { return device_; }

  TZOViPosPaginaCodigo PaginaDeCodigo() const { return paginaDeCodigo_; }
  void SetPaginaDeCodigo(TZOViPosPaginaCodigo value) { paginaDeCodigo_ = value; }
  int ColunasFonteNormal() const { return colunasFonteNormal_; }
  void SetColunasFonteNormal(int value) { colunasFonteNormal_ = value; }
  // Line spacing; 0 = the printer's default.
  std::uint8_t EspacoEntreLinhas() const { return espacoEntreLinhas_; }
  void SetEspacoEntreLinhas(std::uint8_t value) { espacoEntreLinhas_ = value; }
  TZOViECFConfigBarras& ConfigBarras() { return configBarras_; }
  TZOViConfigQRCode& ConfigQRCode() { return configQRCode_; }
  TZOViConfigLogo& ConfigLogo() { return configLogo_; }
  TZOViConfigGaveta& ConfigGaveta() { return configGaveta_; }
  TZOViConfigModoPagina& ConfigModoPagina() { return configModoPagina_; }
  // Lines fed before a cut.
  int LinhasEntreCupons() const { return linhasEntreCupons_; }
  void SetLinhasEntreCupons(int value) { linhasEntreCupons_ = value; }
  // The cut tags cut (else they only feed).
  bool CortaPapel() const { return cortaPapel_; }
  void SetCortaPapel(bool value) { cortaPapel_ = value; }
  // What "</corte>" means.
  TZOViPosTipoCorte TipoCorte() const { return tipoCorte_; }
  void SetTipoCorte(TZOViPosTipoCorte value) { tipoCorte_ = value; }
  bool TraduzirTags() const { return tagProcessor_.TraduzirTags(); }
  void SetTraduzirTags(bool value) { tagProcessor_.SetTraduzirTags(value); }
  bool IgnorarTags() const { return tagProcessor_.IgnorarTags(); }
  void SetIgnorarTags(bool value) { tagProcessor_.SetIgnorarTags(value); }
  // More buffered lines than this print at once; 0 = never by size.
  int LinhasBuffer() const { return linhasBuffer_; }
  void SetLinhasBuffer(int value) { linhasBuffer_ = value; }
  // Open the port around each send.
  bool ControlePorta() const { return controlePorta_; }
  void SetControlePorta(bool value) { controlePorta_ = value; }
  // Check the printer's status before printing.
  bool VerificarImpressora() const { return verificarImpressora_; }
  void SetVerificarImpressora(bool value) { verificarImpressora_ = value; }
  void SetOnGravarLog(TZOViGravarLog event) { onGravarLog_ = std::move(event); }
  const std::string& ArqLOG() const { return arqLog_; }
  void SetArqLOG(const std::string& value) { arqLog_ = value; }
  // Receives every send; a handler that sets `tratado` takes the bytes and the port gets none.
  void SetOnEnviarStringDevice(TZOViGravarLog event) { onEnviarStringDevice_ = std::move(event); }

  // The hook of a USB printer driven through its maker's library ("DLL" ports); none on
  // other ports.
  TZOViPosPrinterHook* Hook() const { return hook_.get(); }
  // The folder where the makers' libraries are looked for; empty = the program's folder.
  const std::string& HookFolder() const { return hookFolder_; }
  void SetHookFolder(const std::string& value) { hookFolder_ = value; }
  // On a "DLL" port, attaches the hook of the brand after the ":" (or of the first maker
  // whose library is found), switches to the hook's model and routes the port through it;
  // on any other port releases a hook left from before. Raises "Nenhuma biblioteca de modo
  // USB encontrada" and "Marca <brand>, não tem suporte em modo USB".
  void ConfigurarHook();
  void LiberarHook();

  bool Ativo() const { return ativo_; }
  void SetAtivo(bool value);
  TZOViTagProcessor& TagProcessor() { return tagProcessor_; }
  // Lines waiting to be printed ahead of the next text.
  LineBuffer& Buffer() { return buffer_; }
  int Colunas() const;
  int ColunasFonteCondensada() const;
  int ColunasFonteExpandida() const;
  TZOViPosFonte FonteStatus() const { return fonteStatus_; }
  TZOViPosTipoAlinhamento Alinhamento() const { return alinhamento_; }
  bool Inicializada() const { return inicializada_; }
  bool ModoPagina() const { return modoPaginaLigado_; }
  // What the printer reports it has (1 yes, 0 no), read from it on first use after each
  // activation; -1 on a port that cannot be read.
  int TemGuilhotina();
  int TemCheque();
  int TemAutenticacao();
  int TemMICR();

  void Ativar();
  void Desativar();

  // A log line: with `traduz` control bytes are written as "[ESC]", "[LF]" or "[200]".
  void GravarLog(const std::string& aString, bool traduz = false, bool adicionaTempo = true);
  // Sends bytes to the printer, preceded by the initialisation when it has not gone out yet.
  void EnviarStringDevice(std::string aString);
  void AbrirPorta();
  void FecharPorta();

  // The dialect's steps around the tag decoding.
  std::string AplicarTags(std::string aString);
  // The content of a bar-code block adjusted to its symbology, at most 255 characters.
  std::string AjustarCodBarras(const std::string& aBarCode, const std::string& aBarCodeTag) const;
  void RetornarTags(std::vector<std::string>& aStringList, bool incluiAjuda) const;

  // Prints the buffered lines and `aString`: code page, line ends, tags, `copias` sends.
  // Raises "Não está Ativo" when the printer is neither active nor managing its port.
  void Imprimir(const std::string& aString, bool pulaLinha = true, bool decodificarTags = true,
                bool codificarPagina = true, int copias = 1);
  void ImprimirLinha(const std::string& aString) { Imprimir(aString, true, true, true, 1); }
  // Flushes the buffer, then sends the bytes as they are.
  void ImprimirCmd(const std::string& aString);
  // Prints the tag vocabulary with its help, condensed and with the tags as text, then cuts.
  void ImprimirTags();
  // Prints a text from outside (a card receipt) as written, between the tagged `tagsBefore`
  // and `tagsAfter`, in one send: the text's own tags print as text and its control bytes as
  // blanks, so that it can neither drive the printer nor name a file to print.
  void PrintLiteral(const std::string& tagsBefore, const std::string& text, const std::string& tagsAfter);

  // Sends the dialect's initialisation (line spacing, code page).
  void Inicializar();
  // Resets the printer and its font record, then initialises it again.
  void Zerar();
  // Resets the printer and its font record (font B kept); the next send initialises it.
  void Reset();
  // 0 feeds LinhasEntreCupons lines.
  void PularLinhas(int numLinhas);
  // Cuts without feeding, then waits for the cutter.
  void CortarPapel(bool parcial);
  // Pulses drawer 1, or 2 for 2 and above, then waits for the solenoid.
  void AbrirGaveta(int numGaveta);

  // Sends `aCmd` straight to the open port (no initialisation, no handler) and reads the
  // answer: up to the byte `bytesToRead` with `waitForTerminator`, else exactly that many
  // bytes (0 = one packet). A time-out of 0 is the port's, at least kTimeOutMinimoTCP on TCP.
  // A read that runs out of time raises as the port does.
  std::string TxRx(const std::string& aCmd, std::uint8_t bytesToRead = 0, int aTimeOut = 0,
                   bool waitForTerminator = false);
  // Whether the port answers: not so for files, parallel ports and spooler queues.
  bool PodeLerDaPorta() const;
  // The printer's status, trying up to `tentativas` times while the read fails; a port that
  // cannot be read gives {stApenasEscrita}. Leaves Ativo as it found it.
  TZOViPosPrinterStatus LerStatusImpressora(int tentativas = 1);
  // Name=Value lines of what the printer tells about itself; raises on a port that cannot be
  // read. Leaves Ativo as it found it.
  std::string LerInfoImpressora();

  // Pictures printed at once: a monochrome BMP file's bytes, a BMP file, raster data.
  void ImprimirImagemStream(std::string_view aBMPStream);
  void ImprimirImagemArquivo(const std::string& arquivoBMP);
  void ImprimirImagemRasterStr(const std::string& aRasterStr, int aWidth, int aHeight);
  // The logo stored in the printer; a negative argument keeps the ConfigLogo setting.
  void ImprimirLogo(int aKC1 = -1, int aKC2 = -1, int aFatorX = -1, int aFatorY = -1);
  void GravarLogoStream(std::string_view aBMPStream, int aKC1 = -1, int aKC2 = -1);
  void GravarLogoArquivo(const std::string& arquivoBMP, int aKC1 = -1, int aKC2 = -1);
  void ApagarLogo(int aKC1 = -1, int aKC2 = -1);

  // Dots taken by `aLinhas` lines of text (a spacing of 0 counted as 60).
  int CalcularAlturaTexto(int aLinhas) const;
  // Lines of text in `aAltura` dots.
  int CalcularLinhasAltura(int aAltura) const;
  // Dots of a model-2 QR code, level M, of an alphanumeric text; 600 characters or more
  // raise "QRCode muito grande".
  static int CalcularAlturaQRCodeAlfaNumM(const std::string& qrCodeData);
  // The tags that set the page-mode region and send it when printed.
  std::string ConfigurarRegiaoModoPagina(int aEsquerda, int aTopo, int aAltura, int aLargura,
                                         TZOViPosDirecao aDirecao) const;

 private:
  void TratarTag(const std::string& aTag, std::string& tagTraduzida);
  void TratarTagBloco(const std::string& aTag, const std::string& conteudoBloco, std::string& blocoTraduzido);
  void TratarBlocoResposta(const std::string& conteudoBloco);
  std::string TraduzirTagPadrao(const std::string& aTag);
  std::string TraduzirTagBlocoPadrao(const std::string& aTag, const std::string& conteudoBloco);
  std::string ComandoCorte(bool parcial);
  // The stored logo, or nothing when the dialect cannot print it with the key codes set (the
  // reason goes to the log, and the rest of the text still prints).
  std::string ComandoLogoTag();
  std::string Justificar(const std::string& aTag, const std::string& conteudoBloco) const;
  std::string ComandoImagemTag(const std::string& conteudoBloco);
  std::string ComandoPosicaoTag(const std::string& conteudoBloco);
  bool AplicarConfiguracaoTag(const std::string& aTag, const std::string& conteudoBloco);
  void AtualizarFonteStatus(const std::string& aTag);
  bool TagNaoSuportada(const std::string& aTag) const;
  void EsvaziarBuffer();
  // Checks that the printer may print and takes the buffered lines.
  std::string TomarBuffer();
  // The text in the code page and with the dialect's line feed.
  std::string PrepararTexto(const std::string& texto, bool codificarPagina) const;
  void ResetCapabilities();
  // The kind and protocol of a USB printer behind the port: a label or fiscal printer is
  // refused, a known protocol chooses the model.
  void IdentificarDispositivoUSB();
  // Raises when the printer reports a state it cannot print in.
  void VerificarStatusParaImprimir();
  void ExigirLeituraPorta() const;
  // Runs `read` with the printer active and its port open, then leaves both as they were.
  void ComPortaAberta(const std::function<void()>& read);
  void LerRecursosImpressora();
  // A capability, read from the printer first while it is -2.
  int Recurso(int& value);
  void AjustarKeyCodesLogo(int aKC1, int aKC2);
  std::unique_ptr<TZOViPosPrinterClass> CriarDialeto(TZOViPosPrinterModelo modelo);

  TZOViDevice device_;
  TZOViTagProcessor tagProcessor_;
  LineBuffer buffer_;
  std::unique_ptr<TZOViPosPrinterClass> ownedDialect_;
  TZOViPosPrinterClass* posPrinterClass_ = nullptr;
  TZOViPosPrinterClass* modeloExterno_ = nullptr;
  TZOViPosPrinterModelo modelo_ = ppTexto;
  TZOViECFConfigBarras configBarras_;
  TZOViConfigQRCode configQRCode_;
  TZOViConfigLogo configLogo_;
  TZOViConfigGaveta configGaveta_;
  TZOViConfigModoPagina configModoPagina_;
  int colunasFonteNormal_ = 48;
  bool controlePorta_ = false;
  bool ativo_ = false;
  std::uint8_t espacoEntreLinhas_ = 0;
  TZOViGravarLog onGravarLog_;
  TZOViGravarLog onEnviarStringDevice_;
  TZOViGravarLog onEnviarStringDeviceDefault_;
  int temGuilhotina_ = -2;
  int temCheque_ = -2;
  int temAutenticacao_ = -2;
  int temMICR_ = -2;
  bool cortaPapel_ = true;
  TZOViPosTipoCorte tipoCorte_ = ctTotal;
  int linhasBuffer_ = 0;
  int linhasEntreCupons_ = 21;
  TZOViPosPaginaCodigo paginaDeCodigo_ = pc850;
  std::string arqLog_;
  TZOViPosTipoAlinhamento alinhamento_ = alEsquerda;
  TZOViPosFonte fonteStatus_{ftNormal};
  bool modoPaginaLigado_ = false;
  bool inicializada_ = false;
  bool verificarImpressora_ = false;
  int leiturasEmCurso_ = 0;  // status and information reads under way, one inside another
  std::unique_ptr<TZOViPosPrinterHook> hook_;
  std::string hookBrand_;
  std::string hookFolder_;
};

}  // namespace devices
