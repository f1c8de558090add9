// ARS route plans (item 17): 32 plans of up to three choices, each a trunk group (1-4) and a
// digit modification table (1-8). The form of the route plans unpacks them into m_arsPlans when
// it opens; the cells read that table, and the setters keep it and the working image in step.
// messages: 20099 20170 20171 21002

#include "fieldmap/FieldMapper.h"
#include "fieldmap/converters/ConvBind.h"
#include "fieldmap/converters/ConvUtil.h"
#include "sysdata/SysData.h"

#include <cstring>

namespace {

constexpr int kArsPlanItem = 17;
constexpr int kPlans = 32;
constexpr int kChoices = 3;
constexpr int kMaxTrunkGroup = 4;
constexpr int kMaxModTable = 8;

// A choice's byte: bit 7 in use, bits 4-6 trunk group - 1, bits 0-2 modification table - 1.
// Choice 1 is byte 0, choice 2 byte 1 (the high byte of word 0), choice 3 byte 2.
constexpr uint8_t kInUse = 0x80;
constexpr int kTrgShift = 4;
constexpr int kModShift = 0;

constexpr int kHalfFilled = 170; // a choice with only one of its two values
constexpr int kAfterGap = 171;   // a choice with a value after one that is not complete

int ChoiceByte(int choice) {
  return choice - 1;
}

bool InBounds(int plan, int choice) {
  return plan >= 0 && plan < kPlans && choice >= 1 && choice <= kChoices;
}

bool Complete(const CFieldMapper::ArsPlanPair& c) {
  return c.trunkGroup != 0 && c.modTable != 0;
}

bool HasValue(const CFieldMapper::ArsPlanPair& c) {
  return c.trunkGroup != 0 || c.modTable != 0;
}

// Walks choices 1 to last of a plan: a choice holding a value after one that is not complete
// gives 171; with halfFilled, a choice with only one value gives 170 first.
int WalkChoices(const CFieldMapper::ArsPlanPair (&plan)[kChoices], int last, bool halfFilled) {
  bool gap = false;
  for (int k = 0; k < last; ++k) {
    const CFieldMapper::ArsPlanPair& c = plan[k];
    if (halfFilled && HasValue(c) && !Complete(c))
      return kHalfFilled;
    if (gap && HasValue(c))
      return kAfterGap;
    if (!Complete(c))
      gap = true;
  }
  return 0;
}

// The common start of both setters: the bounds, the cell's one digit n (more than one
// character gives 5, a value above max 99; an empty or non-digit text gives 0) and the choice's
// byte b in the working image.
int ReadChoiceEdit(const CSysData& work, int plan, int choice, const char* text, unsigned max,
                   unsigned& n, uint8_t& b) {
  if (!InBounds(plan, choice))
    return 99;
  if (conv::TextLength(text, 1) > 1)
    return 5;
  n = conv::TextValue16(text);
  if (n > max)
    return 99;
  return work.ReadByte(kArsPlanItem, plan, ChoiceByte(choice), &b) ? 0 : 99;
}

// Writes one field of a choice's byte b (value n - 1, 0 when n is 0) and its in-use bit (both
// scratch values set); the other field and bit 3 stay as they lie in the image.
void StoreField(CSysData& work, int plan, int choice, const CFieldMapper::ArsPlanPair& c,
                uint8_t b, int shift, unsigned n) {
  b &= static_cast<uint8_t>(~(kInUse | (0x7 << shift)));
  if (n != 0)
    b |= static_cast<uint8_t>((n - 1) << shift);
  if (Complete(c))
    b |= kInUse;
  work.WriteByte(kArsPlanItem, plan, ChoiceByte(choice), b);
}

} // namespace

// A choice whose stored trunk group is above 4 stays empty in the table (its bytes stay in the
// image) and the result is 5; every other choice of every plan is unpacked all the same, so that
// the form shows, checks and edits the plans the image holds.
int CFieldMapper::UnpackArsPlans() {
  std::memset(m_arsPlans, 0, sizeof m_arsPlans);
  int result = 0;
  for (int p = 0; p < kPlans; ++p) {
    for (int k = 1; k <= kChoices; ++k) {
      uint8_t b = 0;
      if (!m_pWorkData->ReadByte(kArsPlanItem, p, ChoiceByte(k), &b))
        return 99;
      if (!(b & kInUse))
        continue;
      const unsigned trunkGroup = ((b >> kTrgShift) & 0x7) + 1;
      if (trunkGroup > kMaxTrunkGroup) {
        result = 5;
        continue;
      }
      m_arsPlans[p][k - 1].trunkGroup = static_cast<uint16_t>(trunkGroup);
      m_arsPlans[p][k - 1].modTable = static_cast<uint16_t>(((b >> kModShift) & 0x7) + 1);
    }
  }
  return result;
}

int CFieldMapper::CheckArsPlans() {
  for (int p = 0; p < kPlans; ++p) {
    const int rc = WalkChoices(m_arsPlans[p], kChoices, true);
    if (rc != 0)
      return rc;
  }
  return 0;
}

int CFieldMapper::CheckArsPlanChoices(int plan, int k) const {
  if (!InBounds(plan, k))
    return 99;
  return WalkChoices(m_arsPlans[plan], k, true);
}

int CFieldMapper::CheckArsPlanEdit(int plan, int k) const {
  if (!InBounds(plan, k))
    return 99;
  const ArsPlanPair(&choices)[kChoices] = m_arsPlans[plan];
  int last = k;
  if (k < kChoices) {
    const bool nextComplete = Complete(choices[k]);
    if (k == 1 && !nextComplete)
      return 0;
    if (nextComplete)
      last = k + 1;
  }
  return WalkChoices(choices, last, false);
}

int CFieldMapper::GetArsPlanTrunkGroup(const CSysData&, int plan, int choice, char* text) {
  if (!InBounds(plan, choice))
    return 99;
  conv::WriteDecimal(text, m_arsPlans[plan][choice - 1].trunkGroup);
  return 0;
}

int CFieldMapper::GetArsPlanModify(const CSysData&, int plan, int choice, char* text) {
  if (!InBounds(plan, choice))
    return 99;
  const uint16_t mod = m_arsPlans[plan][choice - 1].modTable;
  if (mod != 0)
    conv::WriteDecimal(text, mod);
  return CheckArsPlanChoices(plan, choice);
}

int CFieldMapper::SetArsPlanTrunkGroup(int plan, int choice, const char* text) {
  unsigned n = 0;
  uint8_t b = 0;
  int rc = ReadChoiceEdit(*m_pWorkData, plan, choice, text, kMaxTrunkGroup, n, b);
  if (rc != 0)
    return rc;
  ArsPlanPair& c = m_arsPlans[plan][choice - 1];
  const uint16_t before = c.trunkGroup;
  c.trunkGroup = static_cast<uint16_t>(n);
  rc = CheckArsPlanEdit(plan, choice);
  if (rc != 0) {
    c.trunkGroup = before;
    return rc;
  }
  // No trunk group: the choice loses its modification table too.
  if (n == 0) {
    c.modTable = 0;
    b &= static_cast<uint8_t>(~(0x7 << kModShift));
  }
  StoreField(*m_pWorkData, plan, choice, c, b, kTrgShift, n);
  return 0;
}

// The new table is stored even when the plan is left inconsistent: the code tells the user, and
// the check of the whole screen keeps it from being committed.
int CFieldMapper::SetArsPlanModify(int plan, int choice, const char* text) {
  unsigned n = 0;
  uint8_t b = 0;
  const int rc = ReadChoiceEdit(*m_pWorkData, plan, choice, text, kMaxModTable, n, b);
  if (rc != 0)
    return rc;
  ArsPlanPair& c = m_arsPlans[plan][choice - 1];
  c.modTable = static_cast<uint16_t>(n);
  StoreField(*m_pWorkData, plan, choice, c, b, kModShift, n);
  return n != 0 ? CheckArsPlanEdit(plan, choice) : 0;
}

void BindRoutePlansConverters(CConverterRegistry& r) {
  using M = CFieldMapper;
  conv::Bind2<&M::GetArsPlanTrunkGroup, &M::SetArsPlanTrunkGroup>(r, Conv::ArsPlanTrunkGroup);
  conv::Bind2<&M::GetArsPlanModify, &M::SetArsPlanModify>(r, Conv::ArsPlanModify);
}
