#pragma once
// Where the sale screen's support and update buttons find their programs and the update:
// "Suporte.ini" in the shop folder (a missing file or key gives the default).
//   [Suporte]     AnyDesk, Ammyy: the remote-support programs' command lines
//   [Atualizacao] AtualizadorInterno: the command line of the update from the shop's own
//                 server; Servidor: the maker's update server (https, with or without the
//                 scheme; empty: none configured); CABundle: the PEM file of the CAs that
//                 server's certificate is checked against (empty: the system's), a path
//                 relative to the shop folder or absolute.
// A command line is a program followed by its arguments; a program without "/" is looked
// for in the shop folder, then in the PATH; a relative path is taken from the shop folder.
#include <string>

namespace app {

struct SupportSettings {
  static constexpr const char* kArquivo = "Suporte.ini";

  std::string anyDesk = "anydesk";
  std::string ammyy = "AA_v3";
  std::string atualizadorInterno = "VornAtualizadorPDV.sh";
  std::string servidor;
  std::string caBundle;
};

SupportSettings LerConfiguracaoSuporte(const std::string& shopFolder);

}  // namespace app
