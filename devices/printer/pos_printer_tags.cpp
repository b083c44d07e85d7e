// The tag language of the receipt printer: what each registered tag produces through the
// current dialect, and the record of font, justification and page mode the tags keep.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>

#include "devices/ports/device.h"
#include "devices/printer/pos_printer.h"
#include "dfe/base/byte_encoding.h"
#include "imaging/raster.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace devices {

namespace {

// The font tags: the attribute each one turns on or off.
struct FontTag {
  const char* tag;
  TZOViPosTipoFonte fonte;
  bool ligar;
};
// Font A is simply the absence of font B, so fa turns off what fb turns on. Both are written with
// a slash but stand alone and close nothing. The table drives both the command sent and the font
// record.
constexpr FontTag kFontTags[] = {
    {"<e>", ftExpandido, true},     {"</e>", ftExpandido, false},  {"<a>", ftAlturaDupla, true},
    {"</a>", ftAlturaDupla, false}, {"<n>", ftNegrito, true},      {"</n>", ftNegrito, false},
    {"<s>", ftSublinhado, true},    {"</s>", ftSublinhado, false}, {"<c>", ftCondensado, true},
    {"</c>", ftCondensado, false},  {"<i>", ftItalico, true},      {"</i>", ftItalico, false},
    {"</fa>", ftFonteB, false},     {"</fb>", ftFonteB, true},     {"<in>", ftInvertido, true},
    {"</in>", ftInvertido, false},
};

// Compares letter case exactly. The pointer leads into the constant table and stays valid; it is
// null for a tag that is not a font tag.
const FontTag* FindFontTag(const std::string& tag) {
  const auto found =
      std::find_if(std::begin(kFontTags), std::end(kFontTags), [&](const FontTag& f) { return tag == f.tag; });
  return found == std::end(kFontTags) ? nullptr : found;
}

// The tags that send one entry of the command table.
struct CommandTag {
  const char* tag;
  // A pointer to the field, not its text, so one table serves whichever dialect is current.
  std::string TZOViPosComandos::*entry;
};
constexpr CommandTag kCommandTags[] = {
    {"</fn>", &TZOViPosComandos::FonteNormal},    {"</ae>", &TZOViPosComandos::AlinhadoEsquerda},
    {"</ce>", &TZOViPosComandos::AlinhadoCentro}, {"</ad>", &TZOViPosComandos::AlinhadoDireita},
    {"</beep>", &TZOViPosComandos::Beep},         {"</reset>", &TZOViPosComandos::Zera},
    {"<mp>", &TZOViPosComandos::LigaModoPagina},  {"</mp_imprimir>", &TZOViPosComandos::ImprimePagina},
};

// Only tags in this list reach ComandoCodBarras. A new one also needs a branch in AjustarCodBarras
// if its content has to be filtered.
constexpr const char* kBarCodeTags[] = {"<ean8>",    "<ean13>",  "<std>",      "<inter>",    "<code11>",
                                        "<code39>",  "<code93>", "<code128>",  "<upca>",     "<upce>",
                                        "<codabar>", "<msi>",    "<code128a>", "<code128b>", "<code128c>"};

bool IsBarCodeTag(const std::string& tag) {
  return std::any_of(std::begin(kBarCodeTags), std::end(kBarCodeTags), [&](const char* t) { return tag == t; });
}

// The content read as a decimal integer (blanks around it allowed), if it is one.
std::optional<int> ParseNumero(const std::string& conteudo) {
  std::string texto = util::Trim(conteudo);
  // std::from_chars takes a minus sign but no plus, so "+5" is read as 5 only because the sign is
  // removed here.
  if (!texto.empty() && texto.front() == '+') texto.erase(0, 1);
  int value = 0;
  const char* end = texto.data() + texto.size();
  const auto [ptr, error] = std::from_chars(texto.data(), end, value);
  // The whole text must be a number that fits an int: "12a", an empty text and 99999999999 all
  // give no value.
  if (texto.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

int Numero(const std::string& conteudo, int padrao) { return ParseNumero(conteudo).value_or(padrao); }

// A number (not zero is true) or "True"/"False" in any letter case; else `padrao`.
bool Flag(const std::string& conteudo, bool padrao) {
  // "2" is true, "0" is false, and a word that is neither True nor False, such as "x", leaves the
  // default.
  if (const std::optional<int> numero = ParseNumero(conteudo)) return *numero != 0;
  const std::string texto = util::Trim(conteudo);
  if (util::SameText(texto, "True")) return true;
  if (util::SameText(texto, "False")) return false;
  return padrao;
}

// Keeps the low eight bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Only the characters for which `keep` is true.
template <class Predicate>
std::string KeepOnly(const std::string& text, Predicate keep) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out),
               [&](char c) { return keep(static_cast<unsigned char>(c)); });
  return out;
}

bool OneOf(unsigned char c, std::string_view set) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Standard Base64: a positive multiple of 4 characters, at most two "=" at the end.
bool IsBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  // Steps back over at most two padding signs. A third stays in the part checked below and fails
  // there: "QQ==" passes, "Q===" does not.
  std::size_t end = text.size();
  while (end > 0 && text.size() - end < 2 && text[end - 1] == '=') --end;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = util::Split(text, '\n');
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

}  // namespace

// Ignores letter case, unlike the exact comparisons by which the tags are translated.
bool TZOViPosPrinter::TagNaoSuportada(const std::string& aTag) const {
  const auto& tags = posPrinterClass_->TagsNaoSuportadas();
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return util::SameText(tag, aTag); });
}

// The dialect is asked first, and the standard translation fills in when it declines. The record
// is updated in both cases, but only after the translation, so a dialect still sees the state
// before the tag. An unsupported tag gives nothing and leaves the record alone.
void TZOViPosPrinter::TratarTag(const std::string& aTag, std::string& tagTraduzida) {
  tagTraduzida.clear();
  if (TagNaoSuportada(aTag)) return;
  if (!posPrinterClass_->TraduzirTag(aTag, tagTraduzida)) tagTraduzida = TraduzirTagPadrao(aTag);
  AtualizarFonteStatus(aTag);
  GravarLog("TraduzirTag(" + aTag + ") -> " + tagTraduzida, true);
}

// Looks in the font table, then in the command table, then among the tags that need some work. A
// tag found nowhere gives an empty string, so it vanishes from the output.
std::string TZOViPosPrinter::TraduzirTagPadrao(const std::string& aTag) {
  TZOViPosPrinterClass& dialeto = *posPrinterClass_;
  const TZOViPosComandos& cmd = dialeto.Cmd();
  if (const FontTag* font = FindFontTag(aTag)) return dialeto.ComandoFonte(font->fonte, font->ligar);
  for (const CommandTag& command : kCommandTags) {
    if (aTag == command.tag) return cmd.*command.entry;
  }
  // A negative column count would turn into a huge size in the cast, so it is raised to 0 first.
  // With 48 columns the line is 48 dashes.
  if (aTag == "</linha_simples>") return std::string(static_cast<std::size_t>(std::max(Colunas(), 0)), '-');
  if (aTag == "</linha_dupla>") return std::string(static_cast<std::size_t>(std::max(Colunas(), 0)), '=');
  if (aTag == "</pular_linhas>") return dialeto.ComandoPuloLinhas(linhasEntreCupons_);
  if (aTag == "</logo>") return ComandoLogoTag();
  if (aTag == "</corte>") return ComandoCorte(tipoCorte_ == ctParcial);
  if (aTag == "</corte_parcial>") return ComandoCorte(true);
  if (aTag == "</corte_total>") return ComandoCorte(false);
  if (aTag == "</abre_gaveta>") return dialeto.ComandoGaveta(1);
  if (aTag == "</zera>") return cmd.Zera + dialeto.ComandoInicializa();
  if (aTag == "</lf>") return dialeto.ComandoPuloLinhas(1);
  if (aTag == "</cr>") return "\r";
  // Prints the page and then leaves page mode, whereas mp_imprimir prints it and stays in that
  // mode.
  if (aTag == "</mp>") return cmd.ImprimePagina + cmd.DesligaModoPagina;
  if (aTag == "</mp_configurar>") return dialeto.ComandoConfiguraModoPagina();
  return {};
}

// The feed is sent even when cortaPapel_ is off or the dialect lacks the cut, so receipts stay
// apart by linhasEntreCupons_ lines.
std::string TZOViPosPrinter::ComandoCorte(bool parcial) {
  const TZOViPosComandos& cmd = posPrinterClass_->Cmd();
  std::string result = posPrinterClass_->ComandoPuloLinhas(linhasEntreCupons_);
  if (cortaPapel_) result += parcial ? cmd.CorteParcial : cmd.CorteTotal;
  return result;
}

std::string TZOViPosPrinter::ComandoLogoTag() {
  if (configLogo_.IgnorarLogo) return {};
  try {
    return posPrinterClass_->ComandoLogo();
  } catch (const EPosPrinterException& error) {
    GravarLog("Logo não impresso: " + std::string(error.what()));
    return {};
  }
}

// Changes only the record and sends nothing. Each tag must leave here the state that its command
// leaves in the printer, since a mismatch would misinform whatever reads the record later.
void TZOViPosPrinter::AtualizarFonteStatus(const std::string& aTag) {
  if (const FontTag* font = FindFontTag(aTag)) {
    if (font->ligar) {
      fonteStatus_.Include(font->fonte);
    } else {
      fonteStatus_.Exclude(font->fonte);
    }
  } else if (aTag == "</ae>") {
    alinhamento_ = alEsquerda;
  } else if (aTag == "</ad>") {
    alinhamento_ = alDireita;
  } else if (aTag == "</ce>") {
    alinhamento_ = alCentro;
  } else if (aTag == "<mp>" || aTag == "</mp>") {
    modoPaginaLigado_ = aTag == "<mp>";
  } else if (aTag == "</fn>") {
    // Every attribute is dropped at once, font B included, unlike the two resets below, which keep
    // it.
    fonteStatus_ = {ftNormal};
  } else if (aTag == "</zera>" || aTag == "</reset>") {
    fonteStatus_ = fonteStatus_.Has(ftFonteB) ? TZOViPosFonte{ftNormal, ftFonteB} : TZOViPosFonte{ftNormal};
    // The zera tag carries the initialisation in its translation, so the printer counts as
    // initialised; the reset tag sends only the reset.
    inicializada_ = aTag == "</zera>";
  }
}

// Starts from the content itself, so an unsupported block tag loses its effect but its text is
// still printed. That differs from TratarTag, where an unsupported tag gives nothing.
void TZOViPosPrinter::TratarTagBloco(const std::string& aTag, const std::string& conteudoBloco,
                                     std::string& blocoTraduzido) {
  blocoTraduzido = conteudoBloco;
  if (TagNaoSuportada(aTag)) return;
  if (posPrinterClass_->TraduzirTagBloco(aTag, conteudoBloco, blocoTraduzido)) return;
  // Overwrites whatever the dialect may have written before it declined.
  blocoTraduzido = TraduzirTagBlocoPadrao(aTag, conteudoBloco);
  GravarLog("TraduzirTagBloco(" + aTag + ", " + conteudoBloco + ") -> " + blocoTraduzido, true);
}

std::string TZOViPosPrinter::TraduzirTagBlocoPadrao(const std::string& aTag, const std::string& conteudoBloco) {
  TZOViPosPrinterClass& dialeto = *posPrinterClass_;
  if (aTag == "<ae>" || aTag == "<ad>" || aTag == "<ce>") return Justificar(aTag, conteudoBloco);
  if (IsBarCodeTag(aTag)) return dialeto.ComandoCodBarras(aTag, AjustarCodBarras(conteudoBloco, aTag));
  if (aTag == "<qrcode>") return dialeto.ComandoQrCode(conteudoBloco);
  if (aTag == "<abre_gaveta>") return dialeto.ComandoGaveta(Numero(conteudoBloco, 1));
  if (aTag == "<bmp>") return ComandoImagemTag(conteudoBloco);
  if (aTag == "<mp_pos>") return ComandoPosicaoTag(conteudoBloco);
  // A settings block prints nothing, and its value stays for what follows: a barra_altura of 80
  // applies to later bar codes too. A block tag known to nobody falls through, and its content is
  // printed.
  if (AplicarConfiguracaoTag(aTag, conteudoBloco)) return {};
  return conteudoBloco;
}

// Pads the content with blanks to a full line, or cuts it to the line's width. Centred, 5
// characters in 48 columns leave 43 free: 21 go to the left and 22 to the right, so the odd blank
// is on the right.
std::string TZOViPosPrinter::Justificar(const std::string& aTag, const std::string& conteudoBloco) const {
  const std::size_t colunas = static_cast<std::size_t>(std::max(Colunas(), 0));
  // A UTF-8 printer takes a character in several bytes: it counts, and is cut, whole.
  const bool utf8 = paginaDeCodigo_ == pcUTF8;
  const std::size_t length = utf8 ? util::Utf8Length(conteudoBloco) : conteudoBloco.size();
  // Returning here also keeps the subtraction below from wrapping round, as both numbers are
  // unsigned.
  if (length >= colunas) return utf8 ? util::Utf8Left(conteudoBloco, colunas) : conteudoBloco.substr(0, colunas);
  const std::size_t livre = colunas - length;
  if (aTag == "<ae>") return conteudoBloco + std::string(livre, ' ');
  if (aTag == "<ad>") return std::string(livre, ' ') + conteudoBloco;
  return std::string(livre / 2, ' ') + conteudoBloco + std::string(livre - livre / 2, ' ');
}

// Accepts a picture in three forms: rows of 0 and 1, Base64, or else the name of a file. The order
// matters, because 0 and 1 are Base64 characters too and such rows could pass for it.
std::string TZOViPosPrinter::ComandoImagemTag(const std::string& conteudoBloco) {
  const std::string conteudo = util::Trim(conteudoBloco);
  if (conteudo.empty()) return {};
  // Ten characters are enough to recognise the rows; shorter content is judged by what there is.
  const std::string inicio = conteudo.substr(0, 10);
  if (std::all_of(inicio.begin(), inicio.end(), [](char c) { return c == '0' || c == '1'; })) {
    const imaging::Raster raster = imaging::AsciiParaRaster(Lines(conteudo));
    // Rows that yield no picture give no command at all.
    if (raster.data.empty() || raster.width <= 0 || raster.height <= 0) return {};
    return posPrinterClass_->ComandoImprimirImagemRasterStr(raster.data, raster.width, raster.height);
  }
  if (IsBase64(conteudo)) return posPrinterClass_->ComandoImprimirImagemStream(dfe::DecodificarBase64(conteudo));
  return posPrinterClass_->ComandoImprimirImagemArquivo(conteudo);
}

// "100,50" gives X 100 and Y 50; "100" alone gives Y 0. A part that is not a number counts as 0,
// without touching the other.
std::string TZOViPosPrinter::ComandoPosicaoTag(const std::string& conteudoBloco) {
  const std::size_t comma = conteudoBloco.find(',');
  TZOViPoint point;
  point.X = Numero(conteudoBloco.substr(0, comma), 0);
  point.Y = comma == std::string::npos ? 0 : Numero(conteudoBloco.substr(comma + 1), 0);
  return posPrinterClass_->ComandoPosicionaModoPagina(point);
}

// Stores a settings tag, and returns false when the tag is none of these. The current value serves
// as the default in almost every branch, so unreadable content changes nothing; the direction is
// the exception and goes back to left to right.
bool TZOViPosPrinter::AplicarConfiguracaoTag(const std::string& aTag, const std::string& c) {
  TZOViECFConfigBarras& barras = configBarras_;
  TZOViConfigModoPagina& pagina = configModoPagina_;
  TZOViConfigLogo& logo = configLogo_;
  if (aTag == "<barra_mostrar>") {
    barras.MostrarCodigo = Flag(c, barras.MostrarCodigo);
  } else if (aTag == "<barra_largura>") {
    barras.LarguraLinha = Numero(c, barras.LarguraLinha);
  } else if (aTag == "<barra_altura>") {
    barras.Altura = Numero(c, barras.Altura);
  } else if (aTag == "<qrcode_tipo>") {
    // The setters clamp, so a type of 9 is stored as 2.
    configQRCode_.SetTipo(Numero(c, configQRCode_.Tipo()));
  } else if (aTag == "<qrcode_largura>") {
    configQRCode_.SetLarguraModulo(Numero(c, configQRCode_.LarguraModulo()));
  } else if (aTag == "<qrcode_error>") {
    configQRCode_.SetErrorLevel(Numero(c, configQRCode_.ErrorLevel()));
  } else if (aTag == "<mp_direcao>") {
    // A number that names no direction is taken as the default, like a word.
    const int direcao = Numero(c, dirEsquerdaParaDireita);
    // The range is checked before the cast, so the field always holds a named direction.
    pagina.Direcao = direcao >= dirEsquerdaParaDireita && direcao <= dirBaixoParaTopo
                         ? static_cast<TZOViPosDirecao>(direcao)
                         : dirEsquerdaParaDireita;
  } else if (aTag == "<mp_esquerda>") {
    pagina.Esquerda = Numero(c, pagina.Esquerda);
  } else if (aTag == "<mp_topo>") {
    pagina.Topo = Numero(c, pagina.Topo);
  } else if (aTag == "<mp_largura>") {
    pagina.Largura = Numero(c, pagina.Largura);
  } else if (aTag == "<mp_altura>") {
    pagina.Altura = Numero(c, pagina.Altura);
  } else if (aTag == "<mp_espaco>") {
    pagina.EspacoEntreLinhas = Byte(Numero(c, pagina.EspacoEntreLinhas));
  } else if (aTag == "<logo_imprimir>") {
    // The tag says "print" and the field says "ignore", hence the two negations: 0 sets
    // IgnorarLogo, 1 clears it, and unreadable content leaves it as it was.
    logo.IgnorarLogo = !Flag(c, !logo.IgnorarLogo);
  } else if (aTag == "<logo_kc1>") {
    logo.KeyCode1 = Byte(Numero(c, logo.KeyCode1));
  } else if (aTag == "<logo_kc2>") {
    logo.KeyCode2 = Byte(Numero(c, logo.KeyCode2));
  } else if (aTag == "<logo_fatorx>") {
    logo.FatorX = Byte(Numero(c, logo.FatorX));
  } else if (aTag == "<logo_fatory>") {
    logo.FatorY = Byte(Numero(c, logo.FatorY));
  } else {
    return false;
  }
  return true;
}

void TZOViPosPrinter::TratarBlocoResposta(const std::string& conteudoBloco) {
  posPrinterClass_->AdicionarBlocoResposta(conteudoBloco);
}

// The dialect may change the text before the decoding and the result after it. The parameter is a
// copy, so the caller's string keeps its tags.
std::string TZOViPosPrinter::AplicarTags(std::string aString) {
  posPrinterClass_->AntesDecodificar(aString);
  std::string result = tagProcessor_.DecodificarTagsFormatacao(aString);
  posPrinterClass_->DepoisDecodificar(result);
  return result;
}

// Reduces the content to what the kind of bar code can carry. For upca, ean13 and ean8 the lengths
// 11, 12 and 7 are the digits before the check digit: "1234" as ean8 becomes "0001234".
std::string TZOViPosPrinter::AjustarCodBarras(const std::string& aBarCode, const std::string& aBarCodeTag) const {
  const auto digitos = [&] { return util::SomenteDigitos(aBarCode); };
  const auto preenchido = [&](int tamanho) { return util::PreencherAEsquerda(digitos(), tamanho, '0'); };
  std::string result;
  if (aBarCodeTag == "<upca>") {
    result = preenchido(11);
  } else if (aBarCodeTag == "<ean13>") {
    result = preenchido(12);
  } else if (aBarCodeTag == "<ean8>") {
    result = preenchido(7);
  } else if (aBarCodeTag == "<inter>") {
    result = digitos();
    // Interleaved 2 of 5 encodes digits in pairs, so an odd count gets a leading zero: "123"
    // becomes "0123".
    if (result.size() % 2 != 0) result.insert(result.begin(), '0');
  } else if (aBarCodeTag == "<upce>" || aBarCodeTag == "<code128c>" || aBarCodeTag == "<std>" ||
             aBarCodeTag == "<code11>" || aBarCodeTag == "<msi>") {
    result = digitos();
  } else if (aBarCodeTag == "<code39>") {
    // Lower-case letters are dropped, not raised: "Ab-12" becomes "A-12".
    result = KeepOnly(aBarCode,
                      [](unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || OneOf(c, " $%*+-./"); });
  } else if (aBarCodeTag == "<code93>") {
    result = KeepOnly(aBarCode, [](unsigned char c) { return c <= 127; });
  } else if (aBarCodeTag == "<codabar>") {
    result = KeepOnly(aBarCode, [](unsigned char c) {
      return IsDigit(c) || (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd') || OneOf(c, "$+-./:");
    });
  } else {
    // The code128, code128a and code128b contents pass unfiltered; only the limit of 255
    // characters below applies to them.
    result = aBarCode;
  }
  return result.substr(0, 255);
}

void TZOViPosPrinter::RetornarTags(std::vector<std::string>& aStringList, bool incluiAjuda) const {
  tagProcessor_.RetornarTags(aStringList, incluiAjuda);
}

}  // namespace devices
