#pragma once
// The simulated exchange's diagnostic text commands (command 14): the text up to 0x0D is a
// two-character code, then, for a command that takes parameters, a blank and the parameters
// separated by commas. Answers come from a table per code ("OK 0", "OK 1", "OK 2,1" ...);
// "ER 0001" for parameters the code does not take, "ER 0000" for an unknown code. A test can set
// the answer of a code.

#include "link/LinkTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CSimDiagnostic {
public:
  // The commands this unit serves (its row in CZbSim::Units()).
  static constexpr uint8_t kCommands[] = {CMD_DIAGNOSTIC_TEXT};
  // The answer frame to a command 14 frame (address, command, text, checksum).
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& frame);
  // The answer of code from now on (empty: the table's again).
  void SetAnswer(const std::string& code, const std::string& answer);
  // The texts received, in order.
  const std::vector<std::string>& Received() const { return m_received; }

private:
  std::string AnswerText(const std::string& text) const;

  std::map<std::string, std::string> m_answers;
  std::vector<std::string> m_received;
};
