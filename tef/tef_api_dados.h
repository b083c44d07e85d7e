#pragma once
// The application, merchant and terminal data a TEF driver hands to its library. Assigning one
// object from another copies every property; assigning a default-made one clears it.
#include <string>

class TZOViTEFAPIDadosAutomacao {
 public:
  // The three names are kept trimmed and cut to 128 characters.
  const std::string& NomeSoftwareHouse() const { return nomeSoftwareHouse_; }
  void SetNomeSoftwareHouse(const std::string& value);
  const std::string& NomeAplicacao() const { return nomeAplicacao_; }
  void SetNomeAplicacao(const std::string& value);
  const std::string& VersaoAplicacao() const { return versaoAplicacao_; }
  void SetVersaoAplicacao(const std::string& value);

  std::string CNPJSoftwareHouse;
  bool SuportaSaque = false;
  bool SuportaDesconto = false;
  bool ImprimeViaClienteReduzida = false;
  bool SuportaViasDiferenciadas = true;
  bool UtilizaSaldoTotalVoucher = false;
  int MoedaISO4217 = 986;
  bool AutoAtendimento = false;

 private:
  std::string nomeSoftwareHouse_;
  std::string nomeAplicacao_;
  std::string versaoAplicacao_;
};

class TZOViTEFAPIDadosEstabelecimento {
 public:
  // Kept trimmed.
  const std::string& RazaoSocial() const { return razaoSocial_; }
  void SetRazaoSocial(const std::string& value);

  std::string CNPJ;

 private:
  std::string razaoSocial_;
};

struct TZOViTEFAPIDadosTerminal {
  std::string EnderecoServidor;
  std::string CodEmpresa;
  std::string CodFilial;
  std::string CodTerminal;
  std::string Operador;
  std::string PortaPinPad;
};
