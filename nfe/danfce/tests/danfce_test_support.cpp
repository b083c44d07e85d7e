/*
 * Turns a laid-out report or a printed PDF into plain values that tests can compare. The layout
 * readers look controls up in memory, while the PDF readers run command-line tools and parse what
 * they print. Those commands go through one runner, which records a test failure on a nonzero exit
 * but still returns the output, so a reader carries on with whatever text there was. No state is
 * kept between calls, though reading a QR code leaves a rendered page beside the PDF.
 */
#include "nfe/danfce/tests/danfce_test_support.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "dfe/tests/ssl_test_support.h"
#include "util/number_format.h"

namespace nfe_test {

const nfe::ReportItem* Controle(const nfe::ReportLayout& layout, const std::string& banda, const std::string& item) {
  const nfe::ReportBand* encontrada = layout.Find(banda);
  return encontrada == nullptr ? nullptr : encontrada->Find(item);
}

// The marker keeps a control that is absent apart from one that is printed with an empty text,
// which gives "".
std::string TextoDe(const nfe::ReportLayout& layout, const std::string& banda, const std::string& item) {
  const nfe::ReportItem* controle = Controle(layout, banda, item);
  return controle == nullptr ? "(ausente)" : controle->Text();
}

std::vector<std::string> NomesDasBandas(const nfe::ReportLayout& layout) {
  std::vector<std::string> nomes;
  for (const nfe::ReportBand& banda : layout.bands) nomes.push_back(banda.name);
  return nomes;
}

// Counts characters, not bytes: UTF-8 continuation bytes, those of the form 10xxxxxx, add nothing.
// "Cód" has four bytes and measures three widths.
double MedidaFixa::Width(std::string_view text, const nfe::ReportFont&) const {
  double largura = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) largura += largura_;
  return largura;
}

namespace {

// The failure is not fatal, so callers must cope with empty or partial output.
std::string Rodar(const std::string& comando) {
  std::string saida;
  const int status = dfe_test::Executar(comando, saida);
  if (status != 0) ADD_FAILURE() << comando << " terminou com " << status << ": " << saida;
  return saida;
}

}  // namespace

// The path goes between single quotes in a shell command, here and in the readers below, so it may
// hold blanks but no single quote.
std::string TextoDoPdf(const std::string& arquivo) { return Rodar("pdftotext -layout '" + arquivo + "' -"); }

TamanhoDaPagina PaginaDoPdf(const std::string& arquivo) {
  // "Page size:       227 x 283 pts": the two numbers after the label, read whatever the locale.
  const std::string info = Rodar("pdfinfo '" + arquivo + "'");
  const auto linha = info.find("Page size:");
  // Without the label the result is zeros, which fail a comparison with a real size.
  if (linha == std::string::npos) return {};
  // 10 is the length of "Page size:", and the second argument stops at the end of that line. The
  // words are then read as "227", "x", "283", the middle one only to be skipped.
  std::istringstream campos(info.substr(linha + 10, info.find('\n', linha) - linha - 10));
  std::string largura, x, altura;
  campos >> largura >> x >> altura;
  TamanhoDaPagina pagina;
  util::TryParseDouble(largura, pagina.largura);
  util::TryParseDouble(altura, pagina.altura);
  const auto paginas = info.find("Pages:");
  if (paginas != std::string::npos) std::istringstream(info.substr(paginas + 6)) >> pagina.paginas;
  return pagina;
}

std::vector<AlturaDaPagina> AlturasDasPaginas(const std::string& arquivo) {
  const std::string html = Rodar("pdftotext -bbox '" + arquivo + "' -");
  // The number in the attribute `nome` of the tag that starts at `tag`.
  const auto atributo = [&html](std::size_t tag, const std::string& nome) {
    double valor = 0;
    const std::size_t em = html.find(nome + "=\"", tag);
    if (em != std::string::npos) {
      const std::size_t inicio = em + nome.size() + 2;
      util::TryParseDouble(html.substr(inicio, html.find('"', inicio) - inicio), valor);
    }
    return valor;
  };
  std::vector<AlturaDaPagina> paginas;
  for (std::size_t em = html.find('<'); em != std::string::npos; em = html.find('<', em + 1)) {
    // The blank after the name is part of the comparison, so longer tag names that begin alike do
    // not match.
    if (html.compare(em, 6, "<page ") == 0) {
      paginas.push_back({atributo(em, "height"), 0});
    } else if (html.compare(em, 6, "<word ") == 0 && !paginas.empty()) {
      // The largest yMax is kept because words need not come from top to bottom. A page without
      // words keeps 0.
      paginas.back().texto = std::max(paginas.back().texto, atributo(em, "yMax"));
    }
  }
  return paginas;
}

std::vector<std::string> FontesDoPdf(const std::string& arquivo) {
  // "ABCDEF+LiberationSans-Bold   CID TrueType   Identity-H   yes yes yes   12  0": the name,
  // then, three fields from the end, the emb column.
  std::istringstream linhas(Rodar("pdffonts '" + arquivo + "'"));
  std::vector<std::string> fontes;
  for (std::string linha; std::getline(linhas, linha);) {
    std::istringstream campos(linha);
    // The type column may be one word or two, so the emb column is counted from the end: the
    // example splits into 9 fields, and 9 - 5 = 4 is the first "yes".
    std::vector<std::string> valores{std::istream_iterator<std::string>(campos), {}};
    if (valores.size() < 6 || valores[0] == "name" || valores[0].starts_with("---")) continue;
    // A name without a subset prefix has no "+", and `npos + 1` wraps to 0, which keeps the whole
    // name.
    const std::string nome = valores[0].substr(valores[0].find('+') + 1);
    fontes.push_back(nome + (valores[valores.size() - 5] == "yes" ? " embutida" : ""));
  }
  std::sort(fontes.begin(), fontes.end());
  return fontes;
}

// Renders the first page to "<arquivo>-pagina.png" and decodes that picture. The line end that
// zbarimg adds is removed so the result can be compared directly with the document's text. A page
// with no readable code makes the tool exit with an error, which is recorded as a failure.
std::string QRCodeDoPdf(const std::string& arquivo) {
  Rodar("pdftoppm -r 300 -f 1 -l 1 -png -singlefile '" + arquivo + "' '" + arquivo + "-pagina'");
  // Only the decoded text: the tool's complaints go to its error output.
  std::string codigo = Rodar("{ zbarimg --quiet --raw '" + arquivo + "-pagina.png' 2>/dev/null; }");
  while (!codigo.empty() && (codigo.back() == '\n' || codigo.back() == '\r')) codigo.pop_back();
  return codigo;
}

::testing::AssertionResult NaOrdem(const std::string& texto, const std::vector<std::string>& trechos) {
  std::size_t posicao = 0;
  for (const std::string& trecho : trechos) {
    const auto encontrado = texto.find(trecho, posicao);
    if (encontrado == std::string::npos)
      return ::testing::AssertionFailure()
             << "\"" << trecho << "\" não aparece depois da posição " << posicao << " em:\n"
             << texto;
    // Moving past the match makes a repeated text need another occurrence: "A" twice is not found
    // in "AB". An empty list succeeds.
    posicao = encontrado + trecho.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace nfe_test
