/*
 * Keeps one table from command id to what the command does, and runs commands from it. The
 * Register functions build a row and pass it to RegisterCommand, which refuses an id already
 * present; ReplaceCommand overwrites instead. RunCommand looks the row up and acts on its kind,
 * with false meaning that nothing was run.
 */
#include "shell/CommandRegistry.h"

#include "platform/core/Trace.h"
#include "shell/DialogRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {

std::map<int, CCommandRow>& Rows() {
  // A function-local static is built on the first call, so registrations made during static
  // initialisation work too.
  static std::map<int, CCommandRow> rows;
  return rows;
}

// Whether a fault of the program stops it: ZB470PC_ASSERT=1 or 0, else a debug build.
bool AssertionsOn() {
  const char* set = std::getenv("ZB470PC_ASSERT");
  // An empty value counts as unset; any text other than 0 switches the stop on.
  if (set != nullptr && *set != '\0')
    return std::strcmp(set, "0") != 0;
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void RefuseSecondRow(int id) {
  ZB_TRACE("command %d registered twice; the first row stays", id);
  if (!AssertionsOn())
    return;
  std::fprintf(stderr, "command %d registered twice: a command has one row\n", id);
  std::abort();
}

} // namespace

bool RegisterCommand(CCommandRow row) {
  const int id = row.id;
  // try_emplace leaves an existing row as it is. The id is saved beforehand because row may be
  // moved from here.
  if (!Rows().try_emplace(id, std::move(row)).second) {
    RefuseSecondRow(id);
    return false;
  }
  return true;
}

bool RegisterDialogCommand(int id, const std::string& dialogClass,
                           std::function<bool()> available) {
  return RegisterCommand({id, CommandKind::RunDialog, dialogClass, {}, std::move(available)});
}

bool RegisterViewCommand(int id, const std::string& viewClass, std::function<bool()> available) {
  return RegisterCommand({id, CommandKind::OpenView, viewClass, {}, std::move(available)});
}

bool RegisterHandlerCommand(int id, std::function<void()> handler,
                            std::function<bool()> available) {
  return RegisterCommand({id, CommandKind::Call, {}, std::move(handler), std::move(available)});
}

void ReplaceCommand(CCommandRow row) {
  const int id = row.id;
  Rows()[id] = std::move(row);
}

void UnregisterCommand(int id) {
  Rows().erase(id);
}

void UnregisterAllCommands() {
  Rows().clear();
}

const CCommandRow* FindCommandRow(int id) {
  // The pointer goes into the table and stays valid until that row is removed; inserting other
  // rows does not move map elements.
  auto it = Rows().find(id);
  return it == Rows().end() ? nullptr : &it->second;
}

std::vector<int> RegisteredCommandIds() {
  std::vector<int> ids;
  ids.reserve(Rows().size());
  for (const auto& [id, row] : Rows())
    ids.push_back(id);
  return ids;
}

bool RunCommand(int id) {
  const CCommandRow* found = FindCommandRow(id);
  if (found == nullptr)
    return false;
  // A copy of the row, since what it runs may replace or remove rows.
  const CCommandRow row(*found);
  switch (row.kind) {
  case CommandKind::RunDialog:
    if (!IsDialogClassRegistered(row.className))
      return false;
    RunDialogClass(row.className);
    return true;
  case CommandKind::Call:
    if (!row.handler)
      return false;
    row.handler();
    return true;
  case CommandKind::OpenView:
    // View commands are not run here: the caller gets false and can take the class name from
    // FindCommandRow.
    break;
  }
  return false;
}
