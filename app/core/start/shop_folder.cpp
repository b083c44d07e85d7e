/*
 * Finds the shop folder from the first "--pasta" argument, falling back to the executable's own
 * folder.
 */
#include "app/core/start/shop_folder.h"

#include <filesystem>
#include <stdexcept>

#include "util/files.h"

std::string PastaDaLoja(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--pasta") continue;
    if (i + 1 >= args.size()) throw std::runtime_error("Informe a pasta da loja depois de --pasta");
    const std::string& folder = args[i + 1];
    if (!util::DirectoryExists(folder)) throw std::runtime_error("A pasta da loja " + folder + " não existe");
    // Made absolute so that a later change of working directory cannot move it: from /srv,
    // "a/../b" becomes "/srv/b/".
    return util::IncludeTrailingSlash(std::filesystem::absolute(folder).lexically_normal().string());
  }
  return util::ExecutableFolder();
}
