#pragma once
// Lines of a text as a string list reads them: CR LF, LF and CR all end a line, and a
// final line break adds no empty line.
#include <string>
#include <string_view>
#include <vector>

namespace pcn {

std::vector<std::string> DividirLinhas(std::string_view Texto);
// Every line followed by CR LF.
std::string JuntarLinhas(const std::vector<std::string>& Linhas);

}  // namespace pcn
