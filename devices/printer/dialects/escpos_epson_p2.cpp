/*
 * Fills the command table for ESC/P2 printers and overrides no method, so commands are built by
 * the base class from these entries. Entries not set here keep what the base constructor left in
 * them. The tags listed at the end are those the dialect does not support.
 */
#include "devices/printer/dialects/escpos_epson_p2.h"

namespace devices {

namespace {

const std::string kEsc = "\x1b";
const std::string kCondensado = "\x0f";
const std::string kDesligaCondensado = "\x12";

}  // namespace

TZOViEscEpsonP2::TZOViEscEpsonP2(TZOViPosPrinter& aOwner) : TZOViPosPrinterClass(aOwner) {
  SetModeloStr("EscEpsonP2");
  TZOViPosComandos& cmd = Cmd();
  // The reset also cancels condensed printing, so it is switched on again at once.
  cmd.Zera = kEsc + "@" + kCondensado;
  cmd.EspacoEntreLinhasPadrao = kEsc + "2";
  cmd.EspacoEntreLinhas = kEsc + "0";
  cmd.FonteNormal = kCondensado;
  // Font A is the wider, uncondensed type; font B is the same as the normal font.
  cmd.FonteA = kDesligaCondensado;
  cmd.FonteB = kCondensado;
  cmd.LigaNegrito = kEsc + "G";
  cmd.DesligaNegrito = kEsc + "H";
  cmd.LigaExpandido = kEsc + "W1";
  cmd.DesligaExpandido = kEsc + "W0";
  cmd.LigaSublinhado = kEsc + "-" + '\x01';
  // The zero is appended as a character: inside a string literal it would end the text and be
  // lost.
  cmd.DesligaSublinhado = kEsc + "-" + '\x00';
  cmd.LigaItalico = kEsc + "4";
  cmd.DesligaItalico = kEsc + "5";
  cmd.LigaCondensado = kCondensado;
  cmd.DesligaCondensado = kDesligaCondensado;
  TagsNaoSuportadas() = {"<ean8>",         "<ean13>",
                         "<std>",          "<inter>",
                         "<code11>",       "<code39>",
                         "<code93>",       "<code128>",
                         "<upca>",         "<upce>",
                         "<codabar>",      "<msi>",
                         "<code128a>",     "<code128b>",
                         "<code128c>",     "<qrcode>",
                         "<ad>",           "<ae>",
                         "<ce>",           "<in>",
                         "</in>",          "</corte_parcial>",
                         "</corte_total>", "<logo_imprimir>",
                         "</abre_gaveta>", "<abre_gaveta>",
                         "</beep>",        "<mp>"};
}

}  // namespace devices
