#pragma once
// The forms the cash rules open, answered on their real presenters: the reason box typed
// from a script (each answer tried in turn until the box accepts one), the count form run
// through a script, and a slip printer that keeps each print job.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/core/cash/cash_count.h"
#include "app/core/cash/cash_reason.h"
#include "app/core/cash/withdrawal_slip.h"

class ScriptedReason : public app::CashReasonDialog {
 public:
  struct Answer {
    std::string motivo;
    std::string valor = "0,00";
  };

  void Executar(app::CashReason& tela) override {
    tela.FormCreate();
    shown.push_back({tela.motivosAbertura, tela.motivosFechamento, tela.AberturaHabilitada()});
    while (!answers.empty()) {
      const Answer answer = answers.front();
      answers.pop_front();
      (tela.AberturaHabilitada() ? tela.cbxAbertura : tela.cbxFechamento) = answer.motivo;
      tela.edtValor_Inicial = answer.valor;
      if (tela.FormClose()) return;
    }
  }

  struct Shown {
    std::vector<std::string> aberturas;
    std::vector<std::string> fechamentos;
    bool abertura;
  };
  std::deque<Answer> answers;
  std::vector<Shown> shown;
};

class ScriptedCount : public app::CashCountDialog {
 public:
  void Executar(app::CashCount& tela) override {
    ++runs;
    tela.FormCreate();
    if (script) script(tela);
  }
  std::function<void(app::CashCount&)> script;
  int runs = 0;
};

class KeptSlips : public app::WithdrawalSlipPrinter {
 public:
  void Imprimir(const app::WithdrawalSlip& slip) override {
    if (onPrint) onPrint();
    printed.push_back(slip);
  }
  std::vector<app::WithdrawalSlip> printed;
  std::function<void()> onPrint;  // runs as each job starts
};
