/*
 * Cuts isql scripts into statements, executes them in order through a Connection, and builds a new
 * database file from such scripts. RunScript splits the whole text before it executes the first
 * statement. CreateDatabaseFromScripts runs its scripts, then the callback, then the forced-writes
 * setting, and removes the file when one of these throws.
 */
#include "app/db/db_script_runner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

#include "app/db/db_error.h"
#include "util/files.h"
#include "util/strings.h"

namespace db {

namespace {

bool IsIsqlCommand(const std::string& statement) {
  static const std::regex command(R"(^(SET\s+(SQL\s+DIALECT|NAMES|AUTODDL)\b.*|COMMIT(\s+WORK)?)$)", std::regex::icase);
  return std::regex_match(statement, command);
}

// With ";" in force, "SET TERM ^ ;" arrives here as "SET TERM ^" and makes "^" the terminator;
// without a match the terminator is untouched.
bool ReadSetTerm(const std::string& statement, std::string& terminator) {
  static const std::regex setTerm(R"(^SET\s+TERM\s+(\S+)$)", std::regex::icase);
  std::smatch match;
  if (!std::regex_match(statement, match, setTerm)) return false;
  terminator = match[1].str();
  return true;
}

}  // namespace

std::vector<std::string> SplitScript(std::string_view script) {
  std::vector<std::string> statements;
  std::string terminator = ";";
  std::string current;
  auto finish = [&] {
    std::string statement = util::Trim(current);
    current.clear();
    if (statement.empty() || ReadSetTerm(statement, terminator) || IsIsqlCommand(statement)) return;
    statements.push_back(std::move(statement));
  };
  std::size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\'' || c == '"') {
      // A doubled quote needs no case of its own: 'it''s' is read as two quoted pieces side by
      // side.
      const std::size_t end = script.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? script.size() : end + 1;
      current.append(script.substr(i, stop - i));
      i = stop;
    } else if (script.compare(i, 2, "--") == 0) {
      const std::size_t end = script.find('\n', i);
      // The newline is kept, so the words around the comment stay apart.
      i = end == std::string_view::npos ? script.size() : end;
    } else if (script.compare(i, 2, "/*") == 0) {
      const std::size_t end = script.find("*/", i + 2);
      i = end == std::string_view::npos ? script.size() : end + 2;
      current.push_back(' ');
    } else if (script.compare(i, terminator.size(), terminator) == 0) {
      // Must come before finish(), which may change the terminator and its length.
      i += terminator.size();
      finish();
    } else {
      current.push_back(c);
      ++i;
    }
  }
  // The last statement may lack a terminator.
  finish();
  return statements;
}

void RunScript(Connection& connection, std::string_view script, std::string_view scriptName) {
  const std::vector<std::string> statements = SplitScript(script);
  for (std::size_t n = 0; n < statements.size(); ++n) {
    try {
      connection.Execute(statements[n]);
    } catch (const DbError& e) {
      throw e.WithContext("Falha no script " + std::string(scriptName) + ", comando " + std::to_string(n + 1) + ": ");
    }
  }
}

void RunScriptFile(Connection& connection, const std::string& path) {
  RunScript(connection, util::ReadTextFile(path), util::ExtractFileName(path));
}

std::vector<std::string> ScriptsInFolder(const std::string& folder) {
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file() && util::SameText(entry.path().extension().string(), ".sql")) {
      scripts.push_back(entry.path().string());
    }
  }
  // Directory order is unspecified; this one compares text, so 10.sql runs before 2.sql.
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

void CreateDatabaseFromScripts(const ConnectionParams& params, const std::vector<std::string>& scripts,
                               bool forcedWrites, const std::function<void()>& afterScripts) {
  // Outside the try, so a refusal over an existing file does not delete that file.
  Connection::CreateDatabase(params);
  try {
    {
      Connection connection;
      connection.Open(params);
      for (const std::string& script : scripts) RunScriptFile(connection, script);
    }
    if (afterScripts) afterScripts();
    if (forcedWrites) Connection::SetForcedWrites(params, true);
  } catch (...) {
    // The error code keeps a failed removal from replacing the exception being rethrown.
    std::error_code ignored;
    std::filesystem::remove(params.database, ignored);
    throw;
  }
}

}  // namespace db
