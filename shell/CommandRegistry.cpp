#include "shell/CommandRegistry.h"

#include <map>
#include <utility>

namespace {

std::map<int, CCommandRow>& Rows() {
  static std::map<int, CCommandRow> rows;
  return rows;
}

} // namespace

void RegisterCommand(CCommandRow row) {
  const int id = row.id;
  Rows()[id] = std::move(row);
}

void RegisterDialogCommand(int id, const std::string& dialogClass,
                           std::function<bool()> available) {
  RegisterCommand({id, CommandKind::RunDialog, dialogClass, {}, std::move(available)});
}

void RegisterViewCommand(int id, const std::string& viewClass, std::function<bool()> available) {
  RegisterCommand({id, CommandKind::OpenView, viewClass, {}, std::move(available)});
}

void RegisterHandlerCommand(int id, std::function<void()> handler,
                            std::function<bool()> available) {
  RegisterCommand({id, CommandKind::Call, {}, std::move(handler), std::move(available)});
}

void UnregisterCommand(int id) {
  Rows().erase(id);
}

const CCommandRow* FindCommandRow(int id) {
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
