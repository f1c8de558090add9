#pragma once
// The field mapper: binds screen item keys to configuration fields. GetText and SetText find the
// key's entry in the ordered key table (KeyTable.h), work out the converter's index arguments from
// the grid row and the key (KeyDispatch.h) and call the converter bound for it
// (ConverterRegistry.h); the converter's code becomes a Message.txt number. The mapper also holds
// the scratch tables of the per-screen checks. One mapper lives in the system data document.

#include "fieldmap/ConverterRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSysData;

class CFieldMapper {
public:
  CFieldMapper() = default;
  CFieldMapper(const CFieldMapper&) = delete;
  CFieldMapper& operator=(const CFieldMapper&) = delete;

  // Stores the committed and the working image (not owned); the document calls it once.
  void Init(CSysData* committed, CSysData* working);

  // The text of the field that `key` names at grid row `row`, read from the working image (the
  // committed image for the read-only entries that say so). Returns 0, or the message number of
  // the converter's code (MapFieldResult); a key without an entry gives 20099. On an error `text`
  // holds whatever the converter wrote before it failed.
  int GetText(std::string_view key, int row, std::string& text);
  // Stores `text` (as typed, not trimmed) into the field that `key` names at grid row `row` of
  // the working image. Returns 0 or a message number as GetText; at most one converter is called.
  int SetText(std::string_view key, int row, const std::string& text);

  // The converters in use: those of the built families unless another registry is installed
  // (tests); null restores the built ones. Not owned.
  void SetConverters(const CConverterRegistry* r);
  const CConverterRegistry& Converters() const { return *m_converters; }

  // The parts of a "clipcolp " key after the literal: the physical index of its port and the
  // record 4 x row + 2 x kind + type. 0, or 99 when a part is not recognised.
  static int ParseClipColpKey(int row, std::string_view rest, int& physIndex, int& slot);

  // The images (not owned): the committed image is read by lookups and the read-only entries; every
  // converter writes the working image.
  CSysData* m_pSysData = nullptr;
  CSysData* m_pWorkData = nullptr;

  // Scratch tables of the per-screen checks; the checks that use them say what they hold. They
  // start zeroed.
  uint16_t m_coKeyMarks[192]{};    // flexible CO keys (item 76): marks
  uint16_t m_coKeyFlags[192]{};    // flexible CO keys: flags
  uint16_t m_pfKeyMarks[384]{};    // flexible PF keys (item 77): marks
  uint16_t m_dssKeyMarks[528]{};   // console DSS keys (item 78): marks
  uint16_t m_dssKeyFlags[528]{};   // console DSS keys: flags
  uint16_t m_dssPfKeyMarks[128]{}; // console PF keys (item 79): marks
  struct ArsPlanPair {
    uint16_t trunkGroup;
    uint16_t modTable;
  };
  ArsPlanPair m_arsPlans[32][3]{}; // the route plans of item 17 unpacked for editing

  // Converters and checks of the families (ConverterIds.h), each family's declarations below its
  // own line.

  // SpeedDial: speed-dial numbers and names.
  int GetSpdDial(const CSysData& image, int entry, char* text);
  int SetSpdDial(int entry, const char* text);
  int GetSpdName(const CSysData& image, int entry, char* text);
  int SetSpdName(int entry, const char* text);

  // ExtNumbering: extension numbering, port numbers and floating numbers.

  // ExtNames: extension names, operator ports and absent messages.
  int GetStationName(const CSysData& image, int physIndex, char* text);
  int SetStationName(int physIndex, const char* text);
  int GetOperatorPort(const CSysData& image, int word, char* text);
  int SetOperatorPort(int word, const char* text);
  int GetSysMessage(const CSysData& image, int message, char* text);
  int SetSysMessage(int message, const char* text);

  // SwitchTimes: day/night and ARS switching times, local trunk groups and account codes.
  int GetSwitchOn(const CSysData& image, int entry, char* text);
  int SetSwitchOn(int entry, const char* text);
  int GetSwitchHour(const CSysData& image, int entry, char* text);
  int SetSwitchHour(int entry, const char* text);
  int GetSwitchMinute(const CSysData& image, int entry, char* text);
  int SetSwitchMinute(int entry, const char* text);
  int GetLocalTrunkGroups(const CSysData& image, int row, char* text);
  int SetLocalTrunkGroups(int row, const char* text);
  int GetAccountCode(const CSysData& image, int entry, char* text);
  int SetAccountCode(int entry, const char* text);

  // RestrictionDigits: toll-restriction codes, ARS lead digits and ARS digit modification.
  int GetTrsDenyCode(const CSysData& image, int table, int word, char* text);
  int SetTrsDenyCode(int table, int word, const char* text);
  int GetTrsExceptCode(const CSysData& image, int table, int word, char* text);
  int SetTrsExceptCode(int table, int word, const char* text);
  int GetArsLeadDigits(const CSysData& image, int table, int word, char* text);
  int SetArsLeadDigits(int table, int word, const char* text);
  int GetArsModifyDigits(const CSysData& image, int table, char* text);
  int SetArsModifyDigits(int table, const char* text);

  // RoutePlans: ARS route plans.
  // Fills m_arsPlans from the working image: 0, or 5 at a stored trunk group above 4.
  int UnpackArsPlans();
  // Checks all 32 plans of m_arsPlans: 0, 170 or 171.
  int CheckArsPlans();
  int CheckArsPlanChoices(int plan, int k) const;
  int CheckArsPlanEdit(int plan, int k) const;
  int GetArsPlanTrunkGroup(const CSysData& image, int plan, int choice, char* text);
  int SetArsPlanTrunkGroup(int plan, int choice, const char* text);
  int GetArsPlanModify(const CSysData& image, int plan, int choice, char* text);
  int SetArsPlanModify(int plan, int choice, const char* text);

  // SystemTimers: system timers, administration codes and system options.
  int GetSysTimeTrnscal(const CSysData& image, int row, char* text);
  int SetSysTimeTrnscal(int row, const char* text);
  int GetSysTimeNoanswr(const CSysData& image, int row, char* text);
  int SetSysTimeNoanswr(int row, const char* text);
  int GetSysTimeIntcept(const CSysData& image, int row, char* text);
  int SetSysTimeIntcept(int row, const char* text);
  int GetSysTimeFstdgtc(const CSysData& image, int row, char* text);
  int SetSysTimeFstdgtc(int row, const char* text);
  int GetSysTimeIntdgtc(const CSysData& image, int row, char* text);
  int SetSysTimeIntdgtc(int row, const char* text);
  int GetSysTimeRedlint(const CSysData& image, int row, char* text);
  int SetSysTimeRedlint(int row, const char* text);
  int GetSysTimeTimrem(const CSysData& image, int row, char* text);
  int SetSysTimeTimrem(int row, const char* text);
  int GetSePassword(const CSysData& image, int row, char* text);
  int SetSePassword(int row, const char* text);
  int GetChgShowId(const CSysData& image, int row, char* text);
  int SetChgShowId(int row, const char* text);
  int GetUserPassword(const CSysData& image, int row, char* text);
  int SetUserPassword(int row, const char* text);
  int GetDurOut(const CSysData& image, int row, char* text);
  int SetDurOut(int row, const char* text);
  int GetPageLength(const CSysData& image, int row, char* text);
  int SetPageLength(int row, const char* text);
  int GetPageSkip(const CSysData& image, int row, char* text);
  int SetPageSkip(int row, const char* text);
  int GetDayNightMode(const CSysData& image, int row, char* text);
  int SetDayNightMode(int row, const char* text);
  int GetDoorCo(const CSysData& image, int selector, char* text);
  int SetDoorCo(int selector, const char* text);

  // ExtBitMaps: extension bit maps, hunting kinds and DISA user codes.
  int GetStationMap(const CSysData& image, int port, char* text);
  int SetStationMap(int port, const char* text);
  int GetExtGroupMap(const CSysData& image, int port, int group, char* text);
  int SetExtGroupMap(int port, int group, const char* text);
  int GetExtGroupHunt(const CSysData& image, int huntGroup, char* text);
  int SetExtGroupHunt(int huntGroup, const char* text);
  int GetDisaUserCode(const CSysData& image, int entry, char* text);
  int SetDisaUserCode(int entry, const char* text);

  // Intercept: call-handling intercept fields.
  int GetInterceptMode(const CSysData& image, int entry, char* text);
  int SetInterceptMode(int entry, const char* text);
  int GetInterceptDial(const CSysData& image, int entry, char* text);
  int SetInterceptDial(int entry, const char* text);
  // Screen 4's check: 130 at the first entry of the working image set to intercept to a
  // destination without one, else 0.
  int CheckDdiMsnEntries() const;

  // TrunkTiming: trunk line timing and dial-behind digits.
  int GetLeverPause(const CSysData& image, int entry, char* text);
  int SetLeverPause(int entry, const char* text);
  int GetLeverHookTime(const CSysData& image, int entry, char* text);
  int SetLeverHookTime(int entry, const char* text);
  int GetLeverDisconnect(const CSysData& image, int entry, char* text);
  int SetLeverDisconnect(int entry, const char* text);
  int GetDialBehind(const CSysData& image, int entry, int group, char* text);
  int SetDialBehind(int entry, int group, const char* text);

  // TrunkSettings: trunk, doorphone, DISA and dialling settings.

  // ExtPortSettings: extension port settings.

  // VoiceMail: voice-mail and answering-machine settings.

  // BitFields: system, COS and trunk-group bit fields.

  // DssPairs: DSS console pairs and hunting-group forwarding.

  // FlexibleKeys: flexible key programming.

  // ExtPortFields: extension port setting fields.

  // IsdnCallHandling: ISDN call handling table fields.

  // PhantomQuickDial: phantom stations, quick-dial codes and doorphone forwarding.

  // HuntGroups: hunting groups and UCD fields.

  // ClipColp: CLIP/COLP numbers and handling-number fields.

  // FeatureFlags: extension feature flags.

  // Forwarding: call forwarding and do-not-disturb.

  // ExtOtherSettings: alarm time, preferred line and other extension settings.

  // Charges: charge settings.

  // LcrNumbers: least-cost routing number tables.

  // LcrTimeFee: least-cost routing time and fee table.

  // AuthCodes: trunk authorisation codes.

private:
  // The converter's code for the key, before the result map.
  int GetCode(std::string_view key, int row, char* text);
  int SetCode(std::string_view key, int row, const char* text);
  // The matched entry with its arguments, or null and the code that ends the call.
  const KeyTest* Resolve(std::string_view key, int row, KeySide side, ConvArgs& args,
                         int& code) const;
  const CSysData* ImageArgument(ImageArg i) const;

  const CConverterRegistry* m_converters = &BuiltConverters();
};

// The message number of a converter or check code: 0 gives 0, 2 gives 21001, 3 to 6 give 21002,
// any other code c gives 20000 + c.
int MapFieldResult(int code);

// Reports a field error found by a screen's check: the text of message 20000 + code, a beep and a
// message box with the exclamation icon. `code` is the raw code (130 shows message 20130).
void ShowDataError(int code);
