// The simulated exchange's table of units: which unit answers which command.

#include "tools/zbsim/ZbSim.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every command the exchange answers once the gates let a request through, by the unit that
// answers it. A command not listed gets the error answer for an unknown command.
const struct {
  const char* unit;
  std::vector<int> commands;
} kServed[] = {
    {"items", {0, 1}},
    {"version", {4}},
    {"acknowledged", {21, 30}},
    {"flash", {5, 6, 7, 8, 13, 22, 24, 25}},
    {"clock", {2, 3}},
    {"isdn configuration", {23}},
    {"country", {32, 33}},
    {"logs", {27, 28, 29}},
    {"voice messages", {26, 31}},
    {"diagnostic", {14}},
};

TEST(ZbSimUnits, EachCommandIsServedByItsUnitAndNoOther) {
  std::map<int, std::string> expected;
  for (const auto& row : kServed)
    for (int command : row.commands)
      expected[command] = row.unit;
  for (int command = 0; command < 256; ++command) {
    const CZbSim::Unit* unit = CZbSim::UnitServing(static_cast<uint8_t>(command));
    const auto it = expected.find(command);
    if (it == expected.end())
      EXPECT_EQ(unit, nullptr) << "command " << command << " is served by " << unit->name;
    else if (unit == nullptr)
      ADD_FAILURE() << "command " << command << " is served by no unit; expected " << it->second;
    else
      EXPECT_EQ(unit->name, it->second) << "command " << command;
  }
}

TEST(ZbSimUnits, NoCommandHasTwoRows) {
  std::map<int, std::vector<std::string>> rows;
  for (const CZbSim::Unit& unit : CZbSim::Units())
    for (uint8_t command : unit.commands)
      rows[command].push_back(unit.name);
  for (const auto& [command, units] : rows)
    EXPECT_EQ(units.size(), 1u) << "command " << command << " has " << units.size() << " rows";
}

TEST(ZbSimUnits, EveryRowServesACommandAndAnswers) {
  for (const CZbSim::Unit& unit : CZbSim::Units()) {
    EXPECT_FALSE(unit.commands.empty()) << unit.name;
    EXPECT_NE(unit.answer, nullptr) << unit.name;
  }
}

} // namespace
