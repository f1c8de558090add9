#pragma once
// The About box's hidden words: the characters typed since the box opened (or since a pause of
// 3 seconds) are compared, whole and exactly, with five words; each word, under its condition,
// names the timer that starts its function once the keystroke has been handled.
//
//   word        condition            timer   function
//   PLOVERS     connected            1       the voice-message information dialog
//   TROM        always               2       the Screen Editor menu shown
//   DRAPEL      connected            3       the memory read/write dialog
//   WOLK        connected            4       the gain control form
//   (service)   connected locally    5       the fix sector erase dialog
//
// The service word is the installation's service access code (shell/ServiceCode.h), compared
// through its stored hash and only at its length. The typed characters are never traced.

#include <string>
#include <vector>

class CAboutWords {
public:
  enum {
    TIMER_PLOVERS = 1,
    TIMER_TROM = 2,
    TIMER_DRAPEL = 3,
    TIMER_WOLK = 4,
    TIMER_SERVICE = 5,
    TIMER_CLEAR = 10
  };
  static constexpr int kClearMs = 3000;

  // A character typed; connKind the frame's connection kind. The timer of the word now typed,
  // or 0. (The caller arms TIMER_CLEAR with kClearMs on every character.)
  int OnChar(char c, int connKind);
  // Timer 10: the typed text starts again.
  void Clear() { m_typed.clear(); }
  size_t TypedLength() const { return m_typed.size(); }

private:
  std::string m_typed;
};
