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
#include <vector>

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
  // Fills m_arsPlans from the working image: 0, or 5 when a stored trunk group is above 4 (that
  // choice stays empty in the table; all others are unpacked).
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
  int GetDisaCos(const CSysData& image, int code, char* text);
  int SetDisaCos(int code, const char* text);
  int GetTrunkConnect(const CSysData& image, int trunk, char* text);
  int SetTrunkConnect(int trunk, const char* text);
  int GetDoorPhoneDay(const CSysData& image, int portRow, int door, char* text);
  int SetDoorPhoneDay(int portRow, int door, const char* text);
  int GetDoorPhoneNight(const CSysData& image, int portRow, int door, char* text);
  int SetDoorPhoneNight(int portRow, int door, const char* text);
  int GetTrunkDlType(const CSysData& image, int trunk, char* text);
  int SetTrunkDlType(int trunk, const char* text);
  int GetTrunkPps(const CSysData& image, int trunk, char* text);
  int SetTrunkPps(int trunk, const char* text);
  int GetTrunkPbWidth(const CSysData& image, int trunk, char* text);
  int SetTrunkPbWidth(int trunk, const char* text);
  int GetTrunkCpc(const CSysData& image, int trunk, char* text);
  int SetTrunkCpc(int trunk, const char* text);
  int GetTrunkOutCpc(const CSysData& image, int trunk, char* text);
  int SetTrunkOutCpc(int trunk, const char* text);
  int GetTrunkRev(const CSysData& image, int trunk, char* text);
  int SetTrunkRev(int trunk, const char* text);
  int GetTrunkToneDet(const CSysData& image, int trunk, char* text);
  int SetTrunkToneDet(int trunk, const char* text);
  int GetQuickDial(const CSysData& image, int entry, char* text);
  int SetQuickDial(int entry, const char* text);
  int GetExtRingCo(const CSysData& image, int row, char* text);
  int SetExtRingCo(int row, const char* text);
  int GetTrunkName(const CSysData& image, int pair, char* text);
  int SetTrunkName(int pair, const char* text);
  int GetEmergencyDial(const CSysData& image, int entry, char* text);
  int SetEmergencyDial(int entry, const char* text);
  int GetDisaDial(const CSysData& image, int entry, char* text);
  int SetDisaDial(int entry, const char* text);

  // ExtPortSettings: extension port settings.
  int GetRemotePassword(const CSysData& image, int portRow, char* text);
  int SetRemotePassword(int portRow, const char* text);
  int GetExtAssign(const CSysData& image, int portRow, char* text);
  int SetExtAssign(int portRow, const char* text);
  int GetChargeExt(const CSysData& image, int portRow, char* text);
  int SetChargeExt(int portRow, const char* text);
  int GetDeptCode(const CSysData& image, int portRow, char* text);
  int SetDeptCode(int portRow, const char* text);
  int GetChargeLimit(const CSysData& image, int portRow, char* text);
  int SetChargeLimit(int portRow, const char* text);
  int GetIsdnChargeLimit(const CSysData& image, int isdnRow, char* text);
  int SetIsdnChargeLimit(int isdnRow, const char* text);
  int GetOperatorQueueLen(const CSysData& image, int row, char* text);
  int SetOperatorQueueLen(int row, const char* text);
  int GetHangupLevel(const CSysData& image, int row, char* text);
  int SetHangupLevel(int row, const char* text);
  int GetSelCos(const CSysData& image, int record, char* text);
  int SetSelCos(int record, const char* text);
  int GetPrimaryCos(const CSysData& image, int portRow, char* text);
  int SetPrimaryCos(int portRow, const char* text);
  int GetSecondaryCos(const CSysData& image, int portRow, char* text);
  int SetSecondaryCos(int portRow, const char* text);

  // VoiceMail: voice-mail and answering-machine settings.
  int GetVmPortNo(const CSysData& image, int channel, char* text);
  int SetVmPortNo(int channel, const char* text);
  int GetVmExtNo(const CSysData& image, int channel, char* text);
  int SetVmExtNo(int channel, const char* text);
  int GetVmStationDigits(const CSysData& image, int code, char* text);
  int SetVmStationDigits(int code, const char* text);
  int GetVmCommandDigits(const CSysData& image, int code, char* text);
  int SetVmCommandDigits(int code, const char* text);
  int GetTamMap(const CSysData& image, int portRow, char* text);
  int SetTamMap(int portRow, const char* text);
  int GetTamRec(const CSysData& image, int portRow, char* text);
  int SetTamRec(int portRow, const char* text);
  // Orders the voice-mail channel pairs of the working image by their jacks in the voice-mail
  // station mask, the pairs without a jack last (screen 22 before it commits). 0, or 1 and
  // nothing changed when the table does not match the mask.
  int PackVmPorts();

  // BitFields: system, COS and trunk-group bit fields.
  int GetPadSwitch(const CSysData& image, int n, char* text);
  int SetPadSwitch(int n, const char* text);
  int GetSysAddDummy1(const CSysData& image, int n, char* text);
  int SetSysAddDummy1(int n, const char* text);
  int GetCosAddBit(const CSysData& image, int n, int cos, char* text);
  int SetCosAddBit(int n, int cos, const char* text);
  int GetTrgAddBit(const CSysData& image, int n, int family, char* text);
  int SetTrgAddBit(int n, int family, const char* text);
  int GetTrgRsvBit(const CSysData& image, int n, char* text);
  int SetTrgRsvBit(int n, const char* text);
  int GetAirLogBit(const CSysData& image, int n, char* text);
  int SetAirLogBit(int n, const char* text);
  int GetTrgRsv1Bit(const CSysData& image, int n, char* text);
  int SetTrgRsv1Bit(int n, const char* text);
  // The check of screen 35 on the serial-port parameters of the working image: 0 or 16.
  int CheckResources();

  // DssPairs: DSS console pairs and hunting-group forwarding.
  int GetDssConsole(const CSysData& image, int field, char* text);
  int SetDssConsole(int field, const char* text);
  int CheckDssPairs();
  int GetHuntForward(const CSysData& image, int group, char* text);
  int SetHuntForward(int group, const char* text);

  // FlexibleKeys: flexible key programming.
  int GetCoKeyType(const CSysData& image, int key, char* text);
  int SetCoKeyType(int key, const char* text);
  int GetCoKeyInfo(const CSysData& image, int key, int feature, char* text);
  int SetCoKeyInfo(int key, int feature, const char* text);
  int GetCoKeyInfo2(const CSysData& image, int key, int feature, char* text);
  int SetCoKeyInfo2(int key, int feature, const char* text);
  int GetPfKeyType(const CSysData& image, int key, char* text);
  int SetPfKeyType(int key, const char* text);
  int GetPfKeyInfo(const CSysData& image, int key, int feature, char* text);
  int SetPfKeyInfo(int key, int feature, const char* text);
  int GetPfKeySpeedDial(const CSysData& image, int ext, int row, char* text);
  int SetPfKeySpeedDial(int ext, int row, const char* text);
  int GetDssKeyType(const CSysData& image, int key, char* text);
  int SetDssKeyType(int key, const char* text);
  int GetDssKeyInfo(const CSysData& image, int key, int feature, char* text);
  int SetDssKeyInfo(int key, int feature, const char* text);
  int GetDssPfKeyType(const CSysData& image, int key, char* text);
  int SetDssPfKeyType(int key, const char* text);
  int GetDssPfKeyInfo(const CSysData& image, int key, int feature, char* text);
  int SetDssPfKeyInfo(int key, int feature, const char* text);
  int MarkCoKeys();
  int CheckCoKeys();
  int MarkPfKeys();
  int CheckPfKeys();
  int MarkDssKeys();
  int MarkDssPfKeys();
  int CheckDssKeys();
  int CheckDssPfKeys();

  // ExtPortFields: extension port setting fields.
  int GetVmscd(const CSysData& image, int port, char* text);
  int SetVmscd(int port, const char* text);
  int GetDayOutTrunk(const CSysData& image, int port, int trunk, char* text);
  int SetDayOutTrunk(int port, int trunk, const char* text);
  int GetNightOutTrunk(const CSysData& image, int port, int trunk, char* text);
  int SetNightOutTrunk(int port, int trunk, const char* text);
  int GetIsdnMsnMode(const CSysData& image, int isdnPort, char* text);
  int SetIsdnMsnMode(int isdnPort, const char* text);
  int GetIsdnToneService(const CSysData& image, int isdnPort, char* text);
  int SetIsdnToneService(int isdnPort, const char* text);
  int GetExtRingEx(const CSysData& image, int physIndex, char* text);
  int SetExtRingEx(int physIndex, const char* text);
  int GetVoiceDay(const CSysData& image, int jackRow, char* text);
  int SetVoiceDay(int jackRow, const char* text);
  int GetVoiceNight(const CSysData& image, int jackRow, char* text);
  int SetVoiceNight(int jackRow, const char* text);
  int GetVoiceSelect(const CSysData& image, int jackRow, char* text);
  int SetVoiceSelect(int jackRow, const char* text);
  int GetBusPriority(const CSysData& image, const std::string& bitText, int physIndex, char* text);
  int SetBusPriority(const std::string& bitText, int physIndex, const char* text);
  int GetIsdnBusPriority(const CSysData& image, const std::string& fieldText, int physIndex,
                         char* text);
  int SetIsdnBusPriority(const std::string& fieldText, int physIndex, const char* text);
  int GetExtBearer(const CSysData& image, int port, char* text);
  int SetExtBearer(int port, const char* text);

  // IsdnCallHandling: ISDN call handling table fields.
  int GetDdiMsnPort(const CSysData& image, int entry, int column, char* text);
  int SetDdiMsnPort(int entry, int column, const char* text);
  int GetCoRingDay(const CSysData& image, int entry, char* text);
  int SetCoRingDay(int entry, const char* text);
  int GetIsdnRingDay(const CSysData& image, int entry, int word, char* text);
  int SetIsdnRingDay(int entry, int word, const char* text);
  int GetActPattern(const CSysData& image, int entry, char* text);
  int SetActPattern(int entry, const char* text);
  int GetActMessage(const CSysData& image, int entry, char* text);
  int SetActMessage(int entry, const char* text);
  int GetActBusy(const CSysData& image, int entry, char* text);
  int SetActBusy(int entry, const char* text);
  int GetCoRingUcdTableDay(const CSysData& image, int entry, char* text);
  int GetCoRingUcdTableNight(const CSysData& image, int entry, char* text);
  // Checks of screen 4 before it commits: 0 or the code of the first entry that fails.
  int CheckDdiMsnPorts();
  int CheckDdiMsnNumbers();

  // PhantomQuickDial: phantom stations, quick-dial codes and doorphone forwarding.
  int GetPhantomNumber(const CSysData& image, int station, char* text);
  int SetPhantomNumber(int station, const char* text);
  int GetPhantomName(const CSysData& image, int station, char* text);
  int SetPhantomName(int station, const char* text);
  int GetQuickDialCode(const CSysData& image, int entry, char* text);
  int SetQuickDialCode(int entry, const char* text);
  int GetDoorFwdDay(const CSysData& image, int door, char* text);
  int SetDoorFwdDay(int door, const char* text);
  int GetDoorFwdNight(const CSysData& image, int door, char* text);
  int SetDoorFwdNight(int door, const char* text);

  // HuntGroups: hunting groups and UCD fields.
  int GetHuntIntercept(const CSysData& image, int group, int night, char* text);
  int SetHuntIntercept(int group, int night, const char* text);
  int GetHuntName(const CSysData& image, int group, char* text);
  int SetHuntName(int group, const char* text);
  int GetHuntMember(const CSysData& image, int group, int member, char* text);
  int SetHuntMember(int group, int member, const char* text);
  int GetUcdActive(const CSysData& image, int group, int member, char* text);
  int SetUcdActive(int group, int member, const char* text);
  int GetUcdTimeTable(const CSysData& image, int table, int column, char* text);
  int SetUcdTimeTable(int table, int column, const char* text);
  int GetUcdTableNoDay(const CSysData& image, int group, char* text);
  int SetUcdTableNoDay(int group, const char* text);
  int GetUcdTableNoNight(const CSysData& image, int group, char* text);
  int SetUcdTableNoNight(int group, const char* text);

  // ClipColp: CLIP/COLP numbers and handling-number fields.
  int GetClipColp(const CSysData& image, int physIndex, int slot, char* text);
  int SetClipColp(int physIndex, int slot, const char* text);
  int GetIClipColp(const CSysData& image, int port, int slot, char* text);
  int SetIClipColp(int port, int slot, const char* text);
  int GetAnalogNumber(const CSysData& image, int entry, char* text);
  int SetAnalogNumber(int entry, const char* text);
  int GetAnalogHandlingDay(const CSysData& image, int row, char* text);
  int SetAnalogHandlingDay(int row, const char* text);
  int GetAnalogHandlingNight(const CSysData& image, int row, char* text);
  int SetAnalogHandlingNight(int row, const char* text);
  int GetNumHandType(const CSysData& image, int entry, char* text);
  int SetNumHandType(int entry, const char* text);
  int GetNumHandDay(const CSysData& image, int entry, char* text);
  int SetNumHandDay(int entry, const char* text);
  int GetNumHandNight(const CSysData& image, int entry, char* text);
  int SetNumHandNight(int entry, const char* text);

  // FeatureFlags: extension feature flags.
  int GetExtPrgDatamod(const CSysData& image, int port, char* text);
  int SetExtPrgDatamod(int port, const char* text);
  int GetExtPrgPudeny(const CSysData& image, int physIndex, char* text);
  int SetExtPrgPudeny(int physIndex, const char* text);
  int GetExtPrgCwenb(const CSysData& image, int physIndex, char* text);
  int SetExtPrgCwenb(int physIndex, const char* text);
  int GetExtPrgExeovdny(const CSysData& image, int physIndex, char* text);
  int SetExtPrgExeovdny(int physIndex, const char* text);
  int GetExtPrgPudial(const CSysData& image, int physIndex, char* text);
  int SetExtPrgPudial(int physIndex, const char* text);
  int GetExtPrgEalarm(const CSysData& image, int physIndex, char* text);
  int SetExtPrgEalarm(int physIndex, const char* text);
  int GetExtPrgStlock(const CSysData& image, int physIndex, char* text);
  int SetExtPrgStlock(int physIndex, const char* text);
  int GetStationLockCode(const CSysData& image, int physIndex, char* text);
  int GetExtPrgIcmring(const CSysData& image, int physIndex, char* text);
  int SetExtPrgIcmring(int physIndex, const char* text);
  int GetExtPrgCatdial(const CSysData& image, int physIndex, char* text);
  int SetExtPrgCatdial(int physIndex, const char* text);
  int GetExtPrgCallmod(const CSysData& image, int physIndex, char* text);
  int SetExtPrgCallmod(int physIndex, const char* text);
  int GetExtPrgCwtype(const CSysData& image, int physIndex, char* text);
  int SetExtPrgCwtype(int physIndex, const char* text);
  int GetExtPrgLcspriv(const CSysData& image, int physIndex, char* text);
  int SetExtPrgLcspriv(int physIndex, const char* text);
  int GetExtPrgParamod(const CSysData& image, int physIndex, char* text);
  int SetExtPrgParamod(int physIndex, const char* text);
  int GetExtPrgPgdeny(const CSysData& image, int physIndex, char* text);
  int SetExtPrgPgdeny(int physIndex, const char* text);
  int GetExtPrgWorddsp(const CSysData& image, int physIndex, char* text);
  int SetExtPrgWorddsp(int physIndex, const char* text);

  // Forwarding: call forwarding and do-not-disturb.
  int GetFwdType(const CSysData& image, int phys, char* text);
  int SetFwdType(int phys, const char* text);
  int GetFwdInfo(const CSysData& image, int phys, int type, char* text);
  int SetFwdInfo(int phys, int type, const char* text);
  int GetFwdIsdnDnd(const CSysData& image, int phys, char* text);
  int SetFwdIsdnDnd(int phys, const char* text);
  // The extension feature forms' check: 130 at the first extension port (0-11) of the working
  // image with a forward type but no destination, 99 when a port cannot be looked up, else 0.
  int CheckExtFeatures() const;

  // ExtOtherSettings: alarm time, preferred line and other extension settings.
  int GetAlarmHour(const CSysData& image, int physIndex, char* text);
  int SetAlarmHour(int physIndex, const char* text);
  int GetAlarmMinute(const CSysData& image, int physIndex, char* text);
  int SetAlarmMinute(int physIndex, const char* text);
  int GetPreffdOprftyp(const CSysData& image, int jack, char* text);
  int SetPreffdOprftyp(int jack, const char* text);
  int GetPreffdOprfno(const CSysData& image, int jack, char* text);
  int SetPreffdOprfno(int jack, const char* text);
  int GetPreffdIprftyp(const CSysData& image, int jack, char* text);
  int SetPreffdIprftyp(int jack, const char* text);
  int GetPreffdIprfno(const CSysData& image, int jack, char* text);
  int SetPreffdIprfno(int jack, const char* text);
  int GetEpfName(const CSysData& image, int jack, int name, char* text);
  int SetEpfName(int jack, int name, const char* text);
  int GetDpitsClick(const CSysData& image, int jack, char* text);
  int SetDpitsClick(int jack, const char* text);
  int GetDpitsHeadset(const CSysData& image, int jack, char* text);
  int SetDpitsHeadset(int jack, const char* text);
  int GetClir(const CSysData& image, int physIndex, char* text);
  int SetClir(int physIndex, const char* text);
  int GetColr(const CSysData& image, int physIndex, char* text);
  int SetColr(int physIndex, const char* text);
  int GetCallLog(const CSysData& image, int jack, char* text);
  int SetCallLog(int jack, const char* text);
  int GetLogLock(const CSysData& image, int jack, char* text);
  int SetLogLock(int jack, const char* text);
  int GetTamCode(const CSysData& image, int jack, char* text);
  int SetTamCode(int jack, const char* text);
  int GetArvDisp(const CSysData& image, int port, char* text);
  int SetArvDisp(int port, const char* text);
  int CheckPtSettings();

  // Charges: charge settings.
  // The rate of element i of item 206 with the decimal places of `places` (committed or working
  // image, as the key says); the set stores the rate into elements i and i + 1.
  int GetChargeRate(const CSysData& work, const CSysData& places, int element, char* text);
  int SetChargeRate(const CSysData& places, int element, const char* text);
  int GetCurrencyUnit(const CSysData& image, int row, char* text);
  int SetCurrencyUnit(int row, const char* text);

  // LcrNumbers: least-cost routing number tables.
  int GetBtfCode(const CSysData& image, int row, char* text);
  int SetBtfCode(int row, const char* text);
  int GetItemCode(const CSysData& image, int port, char* text);
  int SetItemCode(int port, const char* text);
  int GetLcrLead(const CSysData& image, int table, int index, char* text);
  int SetLcrLead(int table, int index, const char* text);
  int GetLcrExcp(const CSysData& image, int route, int entry, char* text);
  int SetLcrExcp(int route, int entry, const char* text);
  int GetLcrCarrier(const CSysData& image, int route, char* text);
  int SetLcrCarrier(int route, const char* text);
  int GetLcrCommand(const CSysData& image, int route, char* text);
  int SetLcrCommand(int route, const char* text);
  int GetLcrTrunkGroups(const CSysData& image, int route, char* text);
  int SetLcrTrunkGroups(int route, const char* text);

  // LcrTimeFee: least-cost routing time and fee table.
  int GetTimeFeeHour(const CSysData& image, int table, int index, char* text);
  int SetTimeFeeHour(int table, int index, const char* text);
  int GetTimeFeeMinute(const CSysData& image, int table, int index, char* text);
  int SetTimeFeeMinute(int table, int index, const char* text);
  int GetTimeFeePound(const CSysData& image, int table, int index, char* text);
  int SetTimeFeePound(int table, int index, const char* text);
  int GetTimeFeeShilling(const CSysData& image, int table, int index, char* text);
  int SetTimeFeeShilling(int table, int index, const char* text);

  // AuthCodes: trunk authorisation codes.
  int GetAuthCode(const CSysData& image, int table, int port, char* text);
  int SetAuthCode(int table, int port, const char* text);

  // Whole-table checks and stores of an imported table (one string per row and column).
  // The checks empty the faulty cells and return the number of faulty rows (CLIP/COLP: of the
  // rows whose marker is 1), or -1 for a wrong row count or column size. The stores check every
  // row again before writing: 1 when the whole table was stored; 0 when nothing was stored, with
  // the first faulty row in *faultyRow (-1 for a wrong row count or column size).
  // Speed dial: 500 (limited user) or 700 rows; the third column is not read.
  int CheckSpeedDials(std::vector<std::string>& names, std::vector<std::string>& numbers,
                      const std::vector<std::string>& unused, std::vector<std::string>& days,
                      std::vector<std::string>& nights, int rows);
  int StoreSpeedDials(const std::vector<std::string>& names,
                      const std::vector<std::string>& numbers,
                      const std::vector<std::string>& unused, const std::vector<std::string>& days,
                      const std::vector<std::string>& nights, int rows, int* faultyRow = nullptr);
  // CLIP/COLP numbers: 84 rows (12 jack stations x 7) or 14 (2 ISDN stations x 7).
  int CheckClipColp(std::vector<std::string>& kinds, std::vector<std::string>& first,
                    std::vector<std::string>& second, std::vector<std::string>& third,
                    std::vector<std::string>& fourth, bool jackTable,
                    const std::vector<int>& markers);
  int StoreClipColp(const std::vector<std::string>& first, const std::vector<std::string>& second,
                    const std::vector<std::string>& third, const std::vector<std::string>& fourth,
                    bool jackTable, int* faultyRow = nullptr);
  // 0 for a port that may not be chosen (no such port, or an operator port while operators may
  // not set DND, read from the committed image), else 1.
  int IsPortSelectable(int port) const;

  // Extension lists of combo cells ("DssExtension", "HurryExtension", "VMExtension",
  // "PhantomExtension", "FloatingExtension"): rows "number:name" or "number:VMn" of the stations
  // of the committed image, appended to `list`. 0.
  int ListDssExtensions(std::vector<std::string>& list);
  int ListHurryExtensions(std::vector<std::string>& list);
  int ListVmExtensions(std::vector<std::string>& list);
  int ListPhantomExtensions(std::vector<std::string>& list);
  int ListFloatingExtensions(std::vector<std::string>& list);
  // The jack stations (and the ISDN stations) not on a voice-mail jack, then the voice-mail ports.
  void AddStationRows(std::vector<std::string>& list, bool withIsdn);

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
