/*
 * Answers the model and country request and stores country and language writes, while the CZbSim
 * methods reach the same fields under the simulator's lock.
 */
#include "tools/zbsim/SimCountry.h"

#include "tools/zbsim/ZbSim.h"

namespace {
constexpr uint8_t kAnswerKind = 0x01;
constexpr uint8_t kStatusBadRequest = 2;
} // namespace

std::vector<uint8_t> CSimCountry::Answer(const std::vector<uint8_t>& frame) {
  const size_t params = frame.size() - 5;
  if (frame[3] == 32)
    return CZbSim::MakeFrame(kAnswerKind, 32, 0, {model, country});
  if (params != 2)
    return CZbSim::MakeFrame(0x80, 0, kStatusBadRequest, {});
  country = frame[4];
  language = frame[5];
  ++writes;
  // The empty vector stands for no answer, but a wrong parameter count still gets an error frame.
  return {};
}

void CZbSim::SetModelCountry(uint8_t model, uint8_t country) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_country.model = model;
  m_country.country = country;
}

CSimCountry CZbSim::ModelCountry() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_country;
}
