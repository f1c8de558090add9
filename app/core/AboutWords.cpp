/*
 * Collects typed characters and, after each one, compares the whole text with the hidden words
 * that the connection kind permits.
 */
#include "app/core/AboutWords.h"

#include "shell/ConnKinds.h"
#include "shell/ServiceCode.h"

int CAboutWords::OnChar(char c, int connKind) {
  // Long enough for every word; a longer text matches none.
  if (m_typed.size() < 64)
    m_typed.push_back(c);
  else
    return 0;
  const bool connected = connKind != CONN_NONE;
  if (connected) {
    if (m_typed == "PLOVERS")
      return TIMER_PLOVERS;
    if (m_typed == "DRAPEL")
      return TIMER_DRAPEL;
    if (m_typed == "WOLK")
      return TIMER_WOLK;
  }
  if (connKind == CONN_LOCAL && m_typed.size() == kServiceCodeLength && IsServiceCode(m_typed))
    return TIMER_SERVICE;
  if (m_typed == "TROM")
    return TIMER_TROM;
  return 0;
}
