#pragma once
// Ids of the field converters that the key table binds to screen item keys, and the families
// they are built in. A family is the unit in which converters are written and bound (see
// ConverterRegistry.h); the key table names the converter of every entry.

#include <cstddef>
#include <cstdint>

enum class ConvFamily : uint8_t {
  SpeedDial,         // speed-dial numbers and names
  ExtNumbering,      // extension numbering, port numbers and floating numbers
  ExtNames,          // extension names, operator ports and absent messages
  SwitchTimes,       // day/night and ARS switching times, local trunk groups and account codes
  RestrictionDigits, // toll-restriction codes, ARS lead digits and ARS digit modification
  RoutePlans,        // ARS route plans
  SystemTimers,      // system timers, administration codes and system options
  ExtBitMaps,        // extension bit maps, hunting kinds and DISA user codes
  Intercept,         // call-handling intercept fields
  TrunkTiming,       // trunk line timing and dial-behind digits
  TrunkSettings,     // trunk, doorphone, DISA and dialling settings
  ExtPortSettings,   // extension port settings
  VoiceMail,         // voice-mail and answering-machine settings
  BitFields,         // system, COS and trunk-group bit fields
  DssPairs,          // DSS console pairs and hunting-group forwarding
  FlexibleKeys,      // flexible key programming
  ExtPortFields,     // extension port setting fields
  IsdnCallHandling,  // ISDN call handling table fields
  PhantomQuickDial,  // phantom stations, quick-dial codes and doorphone forwarding
  HuntGroups,        // hunting groups and UCD fields
  ClipColp,          // CLIP/COLP numbers and handling-number fields
  FeatureFlags,      // extension feature flags
  Forwarding,        // call forwarding and do-not-disturb
  ExtOtherSettings,  // alarm time, preferred line and other extension settings
  Charges,           // charge settings
  LcrNumbers,        // least-cost routing number tables
  LcrTimeFee,        // least-cost routing time and fee table
  AuthCodes,         // trunk authorisation codes
  Count
};

// One id per get/set converter pair (the getter's name without "Get").
enum class Conv : uint16_t {
  SpdDial,
  SpdName,
  JackStationNo,
  IsdnStationNo,
  FloatStationNo,
  StationName,
  OperatorPort,
  SysMessage,
  LeadingDigits,
  SwitchOn,
  SwitchHour,
  SwitchMinute,
  LocalTrunkGroups,
  AccountCode,
  TrsDenyCode,
  TrsExceptCode,
  ArsLeadDigits,
  ArsPlanTrunkGroup,
  ArsPlanModify,
  ArsModifyDigits,
  SysTimeTrnscal,
  SysTimeNoanswr,
  SysTimeIntcept,
  SysTimeFstdgtc,
  SysTimeIntdgtc,
  SysTimeRedlint,
  SysTimeTimrem,
  SePassword,
  ChgShowId,
  UserPassword,
  DurOut,
  PageLength,
  PageSkip,
  DayNightMode,
  DoorCo,
  StationMap,
  InterceptMode,
  InterceptDial,
  LeverPause,
  LeverHookTime,
  LeverDisconnect,
  DialBehind,
  ExtGroupMap,
  ExtGroupHunt,
  DisaUserCode,
  DisaCos,
  TrunkConnect,
  DoorPhoneDay,
  DoorPhoneNight,
  TrunkDlType,
  TrunkPps,
  TrunkPbWidth,
  TrunkCpc,
  TrunkOutCpc,
  TrunkRev,
  TrunkToneDet,
  RemotePassword,
  TamMap,
  VmStationDigits,
  VmCommandDigits,
  ExtAssign,
  ChargeExt,
  DeptCode,
  QuickDial,
  ExtRingCo,
  ChargeLimit,
  OperatorQueueLen,
  HangupLevel,
  TrunkName,
  VmExtNo,
  VmPortNo,
  TamRec,
  EmergencyDial,
  DisaDial,
  PadSwitch,
  SysAddDummy1,
  CosAddBit,
  TrgAddBit,
  TrgRsvBit,
  AirLogBit,
  TrgRsv1Bit,
  SelCos,
  PrimaryCos,
  SecondaryCos,
  HuntForward,
  DssConsole,
  CoKeyType,
  CoKeyInfo,
  CoKeyInfo2,
  PfKeyType,
  PfKeyInfo,
  PfKeySpeedDial,
  DssKeyType,
  DssKeyInfo,
  DssPfKeyType,
  DssPfKeyInfo,
  Vmscd,
  DayOutTrunk,
  NightOutTrunk,
  IsdnMsnMode,
  IsdnToneService,
  DdiMsnPort,
  PhantomNumber,
  HuntIntercept,
  HuntName,
  HuntMember,
  QuickDialCode,
  DoorFwdDay,
  DoorFwdNight,
  AnalogHandlingDay,
  AnalogHandlingNight,
  AnalogNumber,
  UcdTableNoDay,
  UcdTableNoNight,
  CoRingUcdTableDay,
  CoRingUcdTableNight,
  UcdTimeTable,
  UcdActive,
  ExtRingEx,
  CoRingDay,
  IsdnRingDay,
  ActPattern,
  ActMessage,
  ActBusy,
  IClipColp,
  ClipColp,
  VoiceDay,
  VoiceNight,
  VoiceSelect,
  PhantomName,
  NumHandType,
  NumHandDay,
  NumHandNight,
  BusPriority,
  IsdnBusPriority,
  ExtBearer,
  ExtPrgDatamod,
  ExtPrgPudeny,
  ExtPrgCwenb,
  ExtPrgExeovdny,
  ExtPrgPudial,
  ExtPrgEalarm,
  ExtPrgStlock,
  ExtPrgIcmring,
  ExtPrgCatdial,
  ExtPrgCallmod,
  ExtPrgCwtype,
  ExtPrgLcspriv,
  ExtPrgParamod,
  ExtPrgPgdeny,
  ExtPrgWorddsp,
  FwdType,
  FwdInfo,
  FwdIsdnDnd,
  AlarmHour,
  AlarmMinute,
  PreffdOprftyp,
  PreffdOprfno,
  PreffdIprftyp,
  PreffdIprfno,
  EpfName,
  DpitsClick,
  DpitsHeadset,
  Clir,
  Colr,
  CallLog,
  LogLock,
  TamCode,
  ArvDisp,
  CurrencyUnit,
  ChargeRate,
  BtfCode,
  ItemCode,
  LcrLead,
  TimeFeeHour,
  TimeFeeMinute,
  TimeFeePound,
  TimeFeeShilling,
  LcrExcp,
  LcrCarrier,
  LcrCommand,
  LcrTrunkGroups,
  AuthCode,
  Count
};

constexpr std::size_t kConvFamilyCount = static_cast<std::size_t>(ConvFamily::Count);
constexpr std::size_t kConvCount = static_cast<std::size_t>(Conv::Count);

// The family a converter belongs to.
ConvFamily FamilyOf(Conv c);
// Names for listings and test output: the converter pair's name ("SpdDial"), the family's name.
const char* ConvName(Conv c);
const char* FamilyName(ConvFamily f);
