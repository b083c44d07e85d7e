#pragma once
// Runs SQL scripts written for isql through the client library, so creating a shop
// database needs no isql-fb. Statements end with the current terminator (";" until a
// "SET TERM" changes it); comments are dropped; text between quotes is never split.
// isql's own commands (SET TERM, SET SQL DIALECT, SET NAMES, SET AUTODDL, COMMIT) are
// understood by the splitter and not sent to the engine; each statement commits alone.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/db_connection.h"

namespace db {

// The statements of a script, in order, without isql's own commands.
std::vector<std::string> SplitScript(std::string_view script);

// Throws DbError naming the script and the statement number when one fails.
void RunScript(Connection& connection, std::string_view script, std::string_view scriptName);
void RunScriptFile(Connection& connection, const std::string& path);

// The schema scripts of a folder: its *.sql files sorted by name (subfolders left out).
std::vector<std::string> ScriptsInFolder(const std::string& folder);

// A new database file made from the given scripts, run in order, then `afterScripts` when
// given. Refuses to touch an existing file, and removes a half-made one when a step fails.
// The scripts run with forced writes off (one commit per statement would otherwise wait on
// the disk each time); `forcedWrites` is the setting the finished database keeps.
void CreateDatabaseFromScripts(const ConnectionParams& params, const std::vector<std::string>& scripts,
                               bool forcedWrites = true, const std::function<void()>& afterScripts = {});

}  // namespace db
