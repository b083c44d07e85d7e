/*
 * Paints the product list page by page on a paged device and offers it in a preview dialog with
 * printing and three exports. Preview and PDF share PaintProductList, which works in units of 1/96
 * inch, so the layout does not depend on the device's resolution. The CSV and HTML exports take
 * their text from the report instead and write it to the chosen file. The dialog keeps only a
 * reference to the report, which has to outlive it.
 */
#include "app/ui/registers/frm_lista_impressao_produto.h"

#include <QHBoxLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/ui/registers/register_widgets.h"
#include "util/files.h"

namespace app {

namespace {

// Report units: 1/96 inch.
constexpr double kLineHeight = 18;
constexpr double kHeaderHeight = 62;
// Code and value have fixed widths and the description takes the rest: an A4 page with 10 mm
// margins is about 718 units wide, which leaves about 518.
constexpr double kCodeWidth = 90;
constexpr double kValueWidth = 110;

const QMarginsF kMargins(10, 10, 10, 10);  // millimetres, on paper and in the PDF

QString Q(const std::string& text) { return QString::fromStdString(text); }

QFont MakeFont(int pixels, bool bold = false) {
  QFont font("Arial");
  // Pixel sizes follow the painter's scale; a point size would also be converted by the device's
  // resolution and so be enlarged twice.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Keeps the vertical position and the page number while the list is painted. For each row the
// caller first asks for room with Line, then draws with Text, which leaves the position alone, and
// finally moves down with Advance.
class Pages {
 public:
  Pages(QPagedPaintDevice& device, QPainter& painter, double width, double height)
      : device_(device), painter_(painter), width_(width), height_(height) {}

  // Room for a line of `height`, on a new page with its header when this one is full.
  void Line(double height) {
    // Page 0 means that nothing has been painted; the painter's begin already opened the first
    // sheet, so newPage is called only from the second on. On A4, about 1047 units high, 54 rows
    // end at 62 + 54 * 18 = 1034, and the next would reach 1052, so it starts a new page.
    if (page_ == 0 || y_ + height > height_) {
      if (page_ > 0) device_.newPage();
      ++page_;
      Header();
    }
  }
  void Text(double x, double width, const std::string& text, const QFont& font, int flags = Qt::AlignLeft) {
    painter_.setFont(font);
    // The text stays on one line and is clipped to its rectangle, so a long description does not
    // run into the value column.
    painter_.drawText(QRectF(x, y_, width, kLineHeight), flags | Qt::AlignVCenter | Qt::TextSingleLine, Q(text));
  }
  void Advance(double height) { y_ += height; }
  double Width() const { return width_; }

 private:
  void Header() {
    y_ = 0;
    Text(0, width_, ProductListReport::kTitulo, MakeFont(16, true));
    Text(0, width_, "Página " + std::to_string(page_), MakeFont(10), Qt::AlignRight);
    // The column names start at 62 - 18 - 4 = 40 and end at 58, the rule is drawn at 60 and the
    // first row begins at 62.
    y_ = kHeaderHeight - kLineHeight - 4;
    const QFont bold = MakeFont(11, true);
    Text(0, kCodeWidth, ProductListReport::kColunas[0], bold);
    Text(kCodeWidth, width_ - kCodeWidth - kValueWidth, ProductListReport::kColunas[1], bold);
    Text(width_ - kValueWidth, kValueWidth, ProductListReport::kColunas[2], bold, Qt::AlignRight);
    painter_.drawLine(QPointF(0, kHeaderHeight - 2), QPointF(width_, kHeaderHeight - 2));
    y_ = kHeaderHeight;
  }

  QPagedPaintDevice& device_;
  QPainter& painter_;
  double width_;
  double height_;
  int page_ = 0;
  double y_ = 0;
};

}  // namespace

void PaintProductList(QPagedPaintDevice& device, const ProductListReport& relatorio) {
  QPainter painter;
  // Fails, for instance, when the PDF file cannot be opened for writing; the exception carries
  // this to the caller.
  if (!painter.begin(&device)) throw std::runtime_error("Falha ao iniciar a impressão da lista de produtos");
  // At 300 dpi the scale is 3.125. The device's size is in its own pixels, so it is divided by the
  // scale to get report units.
  const double scale = device.logicalDpiY() / 96.0;
  painter.scale(scale, scale);
  Pages pages(device, painter, device.width() / scale, device.height() / scale);
  const QFont font = MakeFont(11);
  for (const ProductListLine& linha : relatorio.linhas) {
    pages.Line(kLineHeight);
    pages.Text(0, kCodeWidth, linha.codigo, font);
    pages.Text(kCodeWidth, pages.Width() - kCodeWidth - kValueWidth, linha.descricao, font);
    pages.Text(pages.Width() - kValueWidth, kValueWidth, ProductListReport::Valor(linha.venda), font, Qt::AlignRight);
    pages.Advance(kLineHeight);
  }
  // Asks for the gap and the count together, 24 units, so they are not split over two pages. For
  // an empty list this is the call that starts page 1 and draws its header.
  pages.Line(kLineHeight + 6);
  pages.Advance(6);
  pages.Text(0, pages.Width(), relatorio.Contagem(), MakeFont(11, true));
  painter.end();
}

void SalvarProductListPdf(const ProductListReport& relatorio, const std::string& arquivo) {
  QPdfWriter writer(Q(arquivo));
  // Page size, margins and resolution have to be set before painting starts, because
  // PaintProductList reads the device's dimensions once at its beginning.
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(kMargins, QPageLayout::Millimeter);
  writer.setResolution(300);
  writer.setTitle(ProductListReport::kTitulo);
  PaintProductList(writer, relatorio);
}

void QtProductReportDialog::Executar(const ProductListReport& relatorio) {
  TFrm_Lista_Impressao_Produto preview(relatorio, arquivos_, errorLog_, parent_.Window());
  // exec() returns only when the preview is closed, so the report reference stays valid
  // throughout.
  preview.exec();
}

}  // namespace app

TFrm_Lista_Impressao_Produto::TFrm_Lista_Impressao_Produto(const app::ProductListReport& relatorio,
                                                           app::FileChooser& arquivos, ErrorLog& errorLog,
                                                           QWidget* parent)
    : QDialog(parent), relatorio_(relatorio), arquivos_(arquivos), binding_(this, errorLog) {
  setObjectName("Frm_Lista_Impressao_Produto");
  setWindowTitle("Lista de Produtos");
  resize(900, 700);
  printer_.setPageSize(QPageSize(QPageSize::A4));
  printer_.setPageMargins(app::kMargins, QPageLayout::Millimeter);
  printer_.setDocName(app::ProductListReport::kTitulo);

  rlrLista_Impressao_Produto = new QPrintPreviewWidget(&printer_, this);
  rlrLista_Impressao_Produto->setObjectName("rlrLista_Impressao_Produto");
  connect(rlrLista_Impressao_Produto, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { app::PaintProductList(*printer, relatorio_); });
  btnImprimir = app::NovoBotao("btnImprimir", "Imprimir", this);
  btnPdf = app::NovoBotao("btnPdf", "Salvar PDF", this);
  btnPlanilha = app::NovoBotao("btnPlanilha", "Salvar Planilha", this);
  btnHtml = app::NovoBotao("btnHtml", "Salvar HTML", this);
  btnFechar = app::NovoBotao("btnFechar", "Fechar", this);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnImprimir, btnPdf, btnPlanilha, btnHtml}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(btnFechar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(rlrLista_Impressao_Produto, 1);

  // Each export: its button, the file dialog's title and filter, the type's extension, the writer.
  const struct {
    QPushButton* botao;
    const char* titulo;
    const char* filtro;
    const char* extensao;
    std::function<void(const std::string&)> gravar;
  } exportacoes[] = {
      {btnPdf, "Salvar PDF", "PDF (*.pdf)", ".pdf",
       [this](const std::string& arquivo) { app::SalvarProductListPdf(relatorio_, arquivo); }},
      {btnPlanilha, "Salvar Planilha", "Planilha CSV (*.csv)", ".csv",
       [this](const std::string& arquivo) { util::WriteFileAtomic(arquivo, app::ProductListCsv(relatorio_)); }},
      {btnHtml, "Salvar HTML", "Página HTML (*.html)", ".html",
       [this](const std::string& arquivo) { util::WriteFileAtomic(arquivo, app::ProductListHtml(relatorio_)); }},
  };
  for (const auto& exportacao : exportacoes) {
    // The entry is captured by copy because the array ends with the constructor, while the handler
    // runs later.
    binding_.On(
        exportacao.botao, &QPushButton::clicked,
        [this, exportacao] { Exportar(exportacao.titulo, exportacao.filtro, exportacao.extensao, exportacao.gravar); },
        "Falha ao Exportar Relatório");
  }
  binding_.On(
      btnImprimir, &QPushButton::clicked, [this] { rlrLista_Impressao_Produto->print(); },
      "Falha ao Imprimir Relatório");
  app::LigarComandos(binding_, this, {{"Fechar", QKeySequence(Qt::Key_Escape), btnFechar, [this] { accept(); }}});
}

void TFrm_Lista_Impressao_Produto::Exportar(const char* titulo, const char* filtro, const char* extensao,
                                            const std::function<void(const std::string&)>& gravar) {
  // Proposes a name such as lista_produtos.pdf. A typed "precos" becomes "precos.pdf", while a
  // name that already has an extension is kept as it is.
  const std::optional<std::string> arquivo =
      arquivos_.Salvar(this, titulo, filtro, std::string("lista_produtos") + extensao);
  if (!arquivo) return;
  // The type's extension when the operator typed none.
  gravar(util::ExtractFileExt(*arquivo).empty() ? *arquivo + extensao : *arquivo);
}
