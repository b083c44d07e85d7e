#pragma once
// Test doubles of the seams the registers open: the NCM and package registers answered by a
// script run on their presenter (with the keys of the rows they opened on noted), the report
// preview that keeps the report, and a launcher that notes the folders it was asked to open.
#include <functional>
#include <string>
#include <vector>

#include "app/core/registers/launcher.h"
#include "app/core/registers/product_list_report.h"
#include "app/core/registers/register_dialogs.h"
#include "app/core/registers/simple_register.h"

class ScriptedRegisterDialog : public app::RegisterDialog {
 public:
  void Executar(app::SimpleRegister& cadastro) override {
    std::vector<long long> chaves;
    for (std::size_t i = 0; i < cadastro.Linhas().RowCount(); ++i)
      chaves.push_back(cadastro.Linhas()(i, cadastro.Definicao().chave).AsInteger());
    abertoEm.push_back(chaves);
    if (script) script(cadastro);
  }

  std::function<void(app::SimpleRegister&)> script;
  std::vector<std::vector<long long>> abertoEm;  // per opening, the keys of the rows shown
};

class KeptReportDialog : public app::ProductReportDialog {
 public:
  void Executar(const app::ProductListReport& relatorio) override { relatorios.push_back(relatorio); }

  std::vector<app::ProductListReport> relatorios;
};

class RecordingLauncher : public app::Launcher {
 public:
  void AbrirPasta(const std::string& pasta) override { pastas.push_back(pasta); }

  std::vector<std::string> pastas;
};
