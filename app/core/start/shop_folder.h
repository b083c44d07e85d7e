#pragma once
// The shop folder holds ALIAS.INI, the other INI files and the error log: the folder
// given by "--pasta DIR" on the command line, else the folder of the executable.
#include <string>
#include <vector>

// `args` are the program's arguments without the program name. Throws
// std::runtime_error when "--pasta" has no folder after it or the folder does not exist.
std::string PastaDaLoja(const std::vector<std::string>& args);
