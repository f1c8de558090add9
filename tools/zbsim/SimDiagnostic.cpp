/*
 * Takes the text out of a diagnostic frame, records it and looks up the reply. The code must be in
 * kCodes and its parameters must fit before an answer set by a test can replace the table's. The
 * CZbSim methods at the end set answers and copy out the recorded texts under the simulator's
 * lock.
 */
#include "tools/zbsim/SimDiagnostic.h"

#include "link/LinkTypes.h"
#include "tools/zbsim/ZbSim.h"

#include <algorithm>

namespace {

constexpr uint8_t kStatusBadRequest = 2;

struct SimCode {
  const char* code;
  int params; // how many comma-separated parameters it takes
  const char* answer;
};

const SimCode kCodes[] = {
    {"M1", 1, "OK 0"}, {"M2", 0, "OK 0"},   {"M3", 2, "OK"},      {"M6", 0, "OK 1"},
    {"M8", 2, "OK"},   {"MB", 1, "OK"},     {"MC", 0, "OK 1.00"}, {"MD", 1, "OK"},
    {"I5", 0, "OK 0"}, {"I7", 2, "OK"},     {"I8", 0, "OK 1"},    {"I9", 0, "OK 0"},
    {"IA", 0, "OK 0"}, {"IB", 0, "OK 0"},   {"IC", 2, "OK 0"},    {"ID", 2, "OK 1"},
    {"IE", 1, "OK 0"}, {"IF", 2, "OK 2,1"}, {"F4", 0, "OK 0"},
};

// Parameters after the code: none, or a blank and count non-empty fields separated by commas.
bool ParamsFit(const std::string& rest, int count) {
  if (count == 0)
    return rest.empty();
  if (rest.size() < 2 || rest[0] != ' ')
    return false;
  int fields = 1;
  size_t start = 1;
  // Runs one step past the last character so that the end closes the last field as a comma would.
  // " 1,2" gives two fields; " 1," fails because its second field is empty.
  for (size_t i = 1; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == ',') {
      if (i == start)
        return false;
      if (i < rest.size())
        ++fields;
      start = i + 1;
    }
  }
  return fields == count;
}

} // namespace

std::string CSimDiagnostic::AnswerText(const std::string& text) const {
  const std::string code = text.substr(0, 2);
  const SimCode* known = nullptr;
  for (const SimCode& c : kCodes)
    if (code.size() == 2 && code == c.code)
      known = &c;
  // Must come before substr(2), which would throw on a text shorter than two characters; such a
  // text never matches a code.
  if (known == nullptr)
    return "ER 0000";
  if (!ParamsFit(text.substr(2), known->params))
    return "ER 0001";
  auto set = m_answers.find(code);
  return set != m_answers.end() ? set->second : known->answer;
}

std::vector<uint8_t> CSimDiagnostic::Answer(const std::vector<uint8_t>& frame) {
  // Address, command, the text, checksum.
  const auto first = frame.begin() + 4;
  const auto last = frame.end() - 1;
  const auto cr = std::find(first, last, uint8_t{0x0D});
  if (cr == last)
    return CZbSim::MakeFrame(0x80, 0, kStatusBadRequest, {});
  const std::string text(first, cr);
  // Recorded before it is judged, so texts answered with an error are listed too; a frame without
  // 0x0D is not.
  m_received.push_back(text);
  const std::string answer = AnswerText(text);
  return CZbSim::MakeFrame(0x01, CMD_DIAGNOSTIC_TEXT, 0,
                           std::vector<uint8_t>(answer.begin(), answer.end()));
}

void CSimDiagnostic::SetAnswer(const std::string& code, const std::string& answer) {
  if (answer.empty())
    m_answers.erase(code);
  else
    m_answers[code] = answer;
}

// --- The simulator's access to its diagnostics ---

void CZbSim::SetDiagnosticAnswer(const std::string& code, const std::string& answer) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_diagnostic.SetAnswer(code, answer);
}

std::vector<std::string> CZbSim::DiagnosticTexts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_diagnostic.Received();
}
