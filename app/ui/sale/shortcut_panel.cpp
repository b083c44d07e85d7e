#include "app/ui/sale/shortcut_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int kAltura = 70;

struct Atalho {
  const char* tecla;
  const char* rotulo;
  const char* menu;  // the text of the screen's menu action
};

constexpr Atalho kTeclas[] = {
    {"F2", "> Finalizar Venda", "Fechar Venda"},   {"F4", "> Retirar Item", "Retirar Item"},
    {"F5", "> Consultar", "Consultar Item"},       {"F6", "> Sangria", "Sangria"},
    {"F7", "> Suprimento", "Suprimento"},          {"F8", "> Abrir Caixa", "Abrir Caixa"},
    {"F9", "> Fechar Caixa", "Fechar Caixa"},      {"F11", "> Balança", "Balança"},
    {"F12", "> Cancelar Venda", "Cancelar Venda"},
};

constexpr Atalho kAjuda[] = {
    {"CTRL + L", "-> Listar Vendas", "Listar Vendas"},
    {"CTRL + ALT + P", "-> Cadastro Produtos", "Cadastro Produto"},
    {"F10", "-> Desconto Item", "Desconto no Item"},
};

template <std::size_t N>
QWidget* Linha(QWidget* parent, const char* nome, const Atalho (&atalhos)[N],
               const std::function<QAction*(const std::string&)>& acao) {
  auto* linha = new QWidget(parent);
  linha->setObjectName(nome);
  auto* layout = new QHBoxLayout(linha);
  layout->setContentsMargins(4, 0, 4, 0);
  for (const Atalho& atalho : atalhos) {
    QAction* action = acao(atalho.menu);
    auto* botao = new QPushButton(atalho.tecla, linha);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setEnabled(action != nullptr && action->isEnabled());
    if (action != nullptr) QObject::connect(botao, &QPushButton::clicked, action, &QAction::trigger);
    layout->addWidget(botao);
    auto* rotulo = new QLabel(atalho.rotulo, linha);
    // On a screen too narrow for the whole row the labels give way: the panel never
    // widens the window past its screen.
    rotulo->setMinimumWidth(1);
    layout->addWidget(rotulo);
  }
  layout->addStretch();
  return linha;
}

}  // namespace

QWidget* MontarAtalhos(QWidget* pnlAtalhos, const std::function<QAction*(const std::string&)>& acao) {
  pnlAtalhos->setFixedHeight(kAltura);
  // The key buttons as wide as their key names: the style's minimum push button (80 pixels)
  // would make the key row wider than a 1366-pixel screen.
  pnlAtalhos->setStyleSheet("QPushButton { padding: 3px 10px; }");
  auto* layout = new QVBoxLayout(pnlAtalhos);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(2);
  layout->addWidget(Linha(pnlAtalhos, "pnlTeclas", kTeclas, acao));
  QWidget* pnlHelp = Linha(pnlAtalhos, "pnlHelp", kAjuda, acao);
  layout->addWidget(pnlHelp);
  return pnlHelp;
}

}  // namespace app
