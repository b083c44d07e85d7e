#include "app/core/cash/cash_register.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/core/cash/business_day.h"
#include "app/core/cash/cash_amount.h"
#include "app/core/cash/cash_settings.h"

namespace app {

namespace {

BusinessDay DiaAtual() { return DiaComercial(util::Now(), kViradaCaixa); }

void Gravar(db::Connection& connection, const CashMovement& movimento) {
  db::Transaction transaction(connection);
  GravarMovimento(transaction, movimento);
  transaction.Commit();
}

}  // namespace

bool CashRegister::verificar_CaixaFechado_DiaAnterior() {
  try {
    const BusinessDay dia = DiaAtual();
    const std::optional<CashMovement> ultimo = UltimoMovimentoAntes(connection_, operador_.ven_id, dia.inicio);
    if (!ultimo || ultimo->descricao == kFinalExpediente) return true;
    // Closing the earlier day's register proposes Não: a reflex Enter closes nothing.
    if (!prompter_.AskDefaultNo("Um Caixa foi Aberto e ainda NÃO Fechado! Deseja Fechar esse Caixa?")) return true;
    Gravar(connection_, FinalExpedienteAutomatico(*ultimo, dia.inicio));
    prompter_.ShowInfo("Caixa Fechado!");
    return false;
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Verificar Dia Anterior", e.what());
    return false;
  }
}

bool CashRegister::verificar_FinalExpediente() {
  const bool finalizado =
      std::any_of(grid_.begin(), grid_.end(), [](const CashMovement& m) { return m.descricao == kFinalExpediente; });
  if (!finalizado) return true;
  prompter_.ShowWarning("Caixa já Finalizou o Expediente!");
  return false;
}

bool CashRegister::verificar_caixa_aberto() { return CheckOpen() == OpenCheck::Open; }

bool CashRegister::AllowsItem() {
  const OpenCheck check = CheckOpen();
  // The product stays in its fields: the cashier learns why it is not on the sale.
  if (check == OpenCheck::BoxLeft) prompter_.ShowWarning("Caixa não foi Iniciado! O Item não foi Registrado.");
  return check == OpenCheck::Open;
}

CashRegister::OpenCheck CashRegister::CheckOpen() {
  try {
    if (!LerConfiguracaoCaixa(connection_).controlarCaixa) return OpenCheck::Open;
    // The business day is read once: both the finished-day check and the state come from it.
    if (!verificar_CaixaFechado_DiaAnterior() || !filtrar_caixa() || !verificar_FinalExpediente()) {
      return OpenCheck::Refused;
    }
    if (const CashMovement* ultimo = UltimoMovimento(); ultimo && ultimo->descricao != kCaixaFechado) {
      return OpenCheck::Open;
    }
    prompter_.ShowWarning("Caixa ainda não foi Iniciado");
    CashReason tela(connection_, prompter_, CashReasonMode::Abertura);
    try {
      forms_.motivo.Executar(tela);
    } catch (const std::exception&) {
      prompter_.ShowError("Valor Incorreto! Tente Novamente.");
      return OpenCheck::Refused;
    }
    // A box left without a reason (Esc, an F8 pressed by mistake) opens nothing.
    if (!tela.Confirmado()) return OpenCheck::BoxLeft;
    try {
      Gravar(connection_, MovimentoAbertura(operador_.ven_id, util::Now(), tela.Motivo(), tela.ValorInicial()));
    } catch (const std::exception& e) {
      prompter_.ShowError(std::string("Falha ao Iniciar Caixa - ") + e.what());
      return OpenCheck::Refused;
    }
    return OpenCheck::Open;
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha nas Movimentações do Caixa", e.what());
    return OpenCheck::Refused;
  }
}

bool CashRegister::filtrar_caixa() {
  try {
    grid_ = LerMovimentos(connection_, operador_.ven_id, DiaAtual());
    return true;
  } catch (const std::exception& e) {
    grid_.clear();
    errorLog_.registrar_erro("PDV", "Falha Filtrar Caixa", e.what());
    return false;
  }
}

void CashRegister::btnF8Click() {
  filtrar_caixa();
  verificar_caixa_aberto();
}

void CashRegister::btnF6Click() { Movimentar(kSangria, "Valor da Sangria"); }

void CashRegister::btnF7Click() { Movimentar(kSuprimento, "Valor do Suprimento"); }

void CashRegister::Movimentar(const char* descricao, const char* titulo) {
  if (!filtrar_caixa()) return;
  // Asked again until the text is an amount above zero, saying why when it is a number
  // written otherwise or beyond the column; Cancel ends the command.
  for (;;) {
    const std::optional<std::string> resposta = prompter_.Input(titulo, titulo, "0");
    if (!resposta) return;
    try {
      const std::optional<util::Currency> valor = LerValorCaixa(*resposta);
      if (valor && *valor > util::Currency()) {
        movimentar_caixa(descricao, *valor);
        return;
      }
    } catch (const CashAmountRefused& e) {
      prompter_.ShowError(e.what());
    }
  }
}

void CashRegister::movimentar_caixa(const std::string& descricao, util::Currency valor) {
  try {
    if (const CashMovement* ultimo = UltimoMovimento(); ultimo && FechaCaixa(ultimo->descricao)) {
      prompter_.ShowWarning("Caixa Fechado! Operação não pode ser Realizada!");
      return;
    }
    const auto movimento = [&] { return MovimentoCaixa(operador_.ven_id, util::Now(), descricao, valor, Saldo()); };
    // A balance beyond the column would not read back as written.
    CheckedCashAmount(movimento().saldoAtual);
    if (descricao != kSangria) {
      Gravar(connection_, movimento());
      return;
    }
    // The reason is the slip's "Motivo:"; nothing asks the operator for one.
    const std::string motivo;
    const Liberacao liberacao = permissoes_.liberar_sangria(
        motivo, [&](db::Transaction& transaction) { GravarMovimento(transaction, movimento()); });
    if (liberacao.liberado) imprimir_sangria(motivo, valor, liberacao.autorizador);
  } catch (const CashAmountRefused& e) {
    prompter_.ShowError(e.what());
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Movimentar Caixa", e.what());
  }
}

void CashRegister::imprimir_sangria(const std::string& motivo, util::Currency valor,
                                    const CurrentOperator& autorizador) {
  try {
    const WithdrawalSlip slip = MontarSlipSangria(util::Now(), operador_, autorizador, valor, motivo);
    forms_.sangria.Imprimir(slip);
    forms_.sangria.Imprimir(slip);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha Imprimir Sangria", e.what());
  }
}

void CashRegister::btnF9Click() {
  try {
    if (!filtrar_caixa()) return;
    if (const CashMovement* ultimo = UltimoMovimento(); ultimo && FechaCaixa(ultimo->descricao)) {
      prompter_.ShowWarning("Caixa já Fechado! Operação não pode ser Realizada!");
      return;
    }
    const CashSettings settings = LerConfiguracaoCaixa(connection_);
    if (!settings.controlarCaixa) {
      prompter_.ShowInfo("Opção não Habilitada nas Configurações do Sistema!");
      return;
    }
    if (settings.FechaComContagem()) {
      CashCount contagem(connection_, operador_, prompter_, settings);
      contagem.imprimir_FechamentoCaixa = [this](util::DateTime data) {
        if (imprimir_FechamentoCaixa) imprimir_FechamentoCaixa(false, data);
      };
      forms_.contagem.Executar(contagem);
      if (!prompter_.AskDefaultNo("Deseja Fechar o Caixa?")) return;
    }
    // Every closing model records its reason: the checks tell a closed register from a
    // finished day by it. A box left without one closes nothing.
    CashReason motivo(connection_, prompter_, CashReasonMode::Fechamento);
    forms_.motivo.Executar(motivo);
    if (!motivo.Confirmado()) return;
    const util::DateTime agora = util::Now();
    Gravar(connection_, MovimentoFechamento(operador_.ven_id, agora, motivo.Motivo(), Saldo()));
    filtrar_caixa();
    // The report of the business day the row closed, even when run past midnight.
    if (imprimir_FechamentoCaixa) imprimir_FechamentoCaixa(true, DiaComercial(agora, kViradaCaixa).Data());
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha F9 Fechar Caixa", e.what());
  }
}

}  // namespace app
