/*
 * Computes where each LCD/SMDR table, packed text and named message lies in the image, and how
 * long it is; the image itself is neither read nor changed here. Row counts, name widths and a few
 * start offsets are the input, and MakeDescs and MakeMessages add them up into offset tables that
 * stay constant afterwards. The packed texts get their offsets from functions, because some
 * languages share a slot. The layout is fixed by position: the order of the lists is the
 * numbering, so an inserted or moved entry shifts what follows it.
 */
#include "maintenance/messages/LcdSmdrTables.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace {

// Rows per language of tables 0 to 5 (the English block is longer, languages 8 and 9 of table 5
// shorter).
constexpr int kDescRows[kLcdSmdrDescTables][kLcdSmdrLanguages] = {
    {508, 689, 508, 508, 508, 508, 508, 508, 508, 508},
    {414, 418, 414, 414, 414, 414, 414, 414, 414, 414},
    {90, 90, 90, 90, 90, 90, 90, 90, 90, 90},
    {61, 64, 61, 61, 61, 61, 61, 61, 61, 61},
    {23, 23, 23, 23, 23, 23, 23, 23, 23, 23},
    {7, 8, 7, 7, 7, 7, 7, 7, 5, 5},
};
// The same 16 bytes stand as record size in the first six rows of theLcdSmdrTableDefs; the two
// must stay equal, or the offsets computed here no longer match the records.
constexpr uint32_t kRecordBytes = 16;

// Walks each table language by language and adds up block sizes, since blocks of unequal length
// rule out a fixed stride. Table 1, language 1 starts at 0x148D0 + 16 * 414 = 0x162B0 and has 418
// rows.
constexpr std::array<LcdSmdrTableDesc, kLcdSmdrTableDescs> MakeDescs() {
  // Each table's blocks end exactly where the next table starts, so a changed row count needs
  // changed starts as well. Table 0 has 9 * 508 + 689 = 5261 rows, and 5261 * 16 bytes is 0x148D0,
  // the start of table 1. The same numbers stand in theLcdSmdrDescStarts and must be changed
  // together with these.
  constexpr uint32_t starts[] = {0x00000, 0x148D0, 0x24BD0, 0x28410, 0x2AA60, 0x2B8C0};
  std::array<LcdSmdrTableDesc, kLcdSmdrTableDescs> d{};
  for (int t = 0; t < kLcdSmdrDescTables; ++t) {
    uint32_t at = starts[t];
    for (int l = 0; l < kLcdSmdrLanguages; ++l) {
      const auto rows = static_cast<uint32_t>(kDescRows[t][l]);
      // The result is ordered by language first, while the image is ordered by table first. Table
      // 1 of language 1 therefore goes to index 6 * 1 + 1 = 7, and a reader has to use the same
      // formula.
      d[kLcdSmdrDescTables * l + t] = {at, rows};
      // Advancing after the entry is stored leaves the position at the block of the next language.
      at += kRecordBytes * rows;
    }
  }
  return d;
}

// The name and width of every named message, in list order.
struct NameWidth {
  // MakeMessages reads through this pointer without a test, so every one of the kLcdSmdrMessages
  // entries needs a name; an entry left out at the end would be a null pointer.
  const char* name;
  // Bytes of the field in one language, including the last byte, which storing a table never
  // writes. A width of 8 therefore leaves seven characters of text.
  uint32_t width;
};
// The position in this list is the message number. kRuns, the first-message column of the
// LCD_NAMED tables and the limit in BlockBytes all refer to it, so an entry put in the middle
// would make them point at the wrong messages. A changed width moves the later messages up to the
// next run start: one byte more for message 0 moves messages 1 to 45 by ten bytes, while message
// 46 stays.
constexpr NameWidth kNames[kLcdSmdrMessages] = {
    {"agtc_lcd_all", 8},         {"agtc_lcd_bsy", 8},         {"agtc_lcd_na", 8},
    {"agtc_lcd_bna", 8},         {"agtc_lcd_amprsnd", 2},     {"agtc_lcd_percent", 2},
    {"agtc_lcd_in1", 4},         {"agtc_lcd_in2", 12},        {"agtc_lcd_in3", 11},
    {"agtc_lcd_out1", 4},        {"agtc_lcd_out2", 12},       {"agtc_lcd_out3", 11},
    {"agtc_lcd_prtok", 17},      {"agtc_lcd_prtng", 17},      {"agtc_lcd_on", 4},
    {"agtc_lcd_off", 4},         {"agtc_lcd_on1", 9},         {"agtc_lcd_off1", 11},
    {"agtc_lcd_on2", 15},        {"agtc_lcd_off2", 17},       {"agtc_lcd_on3", 8},
    {"agtc_lcd_off3", 8},        {"agtc_lcd_bgmon", 17},      {"agtc_lcd_bgmoff", 17},
    {"agtc_lcd_extbgmon", 7},    {"agtc_lcd_extbgmoff", 9},   {"agtc_lcd_callwton", 4},
    {"agtc_lcd_callwtoff", 4},   {"agtc_lcd_set", 4},         {"agtc_lcd_can", 8},
    {"agtc_lcd_allow", 6},       {"agtc_lcd_allow1", 6},      {"agtc_lcd_deny", 7},
    {"agtc_lcd_deny1", 7},       {"agtc_lcd_no", 7},          {"agtc_lcd_idle", 7},
    {"agtc_lcd_icm", 7},         {"agtc_lcd_ring", 7},        {"agtc_lcd_rngoff", 10},
    {"agtc_lcd_ulock", 8},       {"agtc_lcd_lock", 8},        {"agtc_lcd_clgulock", 11},
    {"agtc_lcd_ast", 5},         {"agtc_lcd_porta", 7},       {"agtc_lcd_portb", 7},
    {"agtc_lcd_portc", 7},       {"agtc_lcd_port", 7},        {"agtc_lcd_cancel", 8},
    {"agtc_lcd_set2", 7},        {"agtc_lcd_cancel2", 7},     {"agtc_lcd_clear", 7},
    {"agtc_lcd_from", 8},        {"agtc_lcd_vmlog", 6},       {"agtc_lcd_business", 9},
    {"agtc_lcd_private", 8},     {"agtc_lcd_day", 6},         {"agtc_lcd_day1", 4},
    {"agtc_lcd_nig", 6},         {"agtc_lcd_ext", 6},         {"agtc_lcd_jack", 7},
    {"agtc_lcd_jack1", 9},       {"agtc_lcd_extpulse", 11},   {"agtc_lcd_jan", 5},
    {"agtc_lcd_feb", 5},         {"agtc_lcd_mar", 5},         {"agtc_lcd_apr", 5},
    {"agtc_lcd_may", 5},         {"agtc_lcd_jun", 5},         {"agtc_lcd_jul", 5},
    {"agtc_lcd_aug", 5},         {"agtc_lcd_sep", 5},         {"agtc_lcd_oct", 5},
    {"agtc_lcd_nov", 5},         {"agtc_lcd_dec", 5},         {"agtc_lcd_sun", 4},
    {"agtc_lcd_mon", 4},         {"agtc_lcd_tue", 4},         {"agtc_lcd_wed", 4},
    {"agtc_lcd_thu", 4},         {"agtc_lcd_fri", 4},         {"agtc_lcd_sat", 4},
    {"agtc_lcd_sun1", 4},        {"agtc_lcd_mon1", 4},        {"agtc_lcd_tue1", 4},
    {"agtc_lcd_wed1", 4},        {"agtc_lcd_thu1", 4},        {"agtc_lcd_fri1", 4},
    {"agtc_lcd_sat1", 4},        {"agtc_lcd_bsyvm1", 13},     {"agtc_lcd_bsyvm2", 13},
    {"agtc_lcd_bsyvm3", 13},     {"agtc_lcd_bsyvm4", 13},     {"agtc_lcd_bsyvm5", 13},
    {"agtc_lcd_bsyvm6", 13},     {"agtc_lcd_bsyvm7", 13},     {"agtc_lcd_bsyvm8", 13},
    {"agtc_lcd_bsyvm9", 13},     {"agtc_lcd_bsyvp1", 13},     {"agtc_lcd_bsyvp2", 13},
    {"agtc_lcd_bsyvp3", 13},     {"agtc_lcd_bsyvp4", 13},     {"agtc_lcd_bsyvp5", 13},
    {"agtc_lcd_recov", 13},      {"agtc_lcd_queu", 13},       {"agtc_lcd_vmmes0", 13},
    {"agtc_lcd_vmmes1", 13},     {"agtc_lcd_vmmes2", 13},     {"agtc_lcd_vmmes3", 13},
    {"agtc_lcd_vmmes4", 13},     {"agtc_lcd_vmmes5", 13},     {"agtc_lcd_vmmes6", 13},
    {"agtc_lcd_vmmes7", 13},     {"agtc_lcd_vmmes8", 13},     {"agtc_lcd_vmmes9", 13},
    {"agtc_lcd_vpmes1", 13},     {"agtc_lcd_vpmes2", 13},     {"agtc_lcd_vpmes3", 13},
    {"agtc_lcd_vpmes4", 13},     {"agtc_lcd_vpmes5", 13},     {"agtc_lcd_disavm0", 13},
    {"agtc_lcd_disavm1", 13},    {"agtc_lcd_disavm2", 13},    {"agtc_lcd_disavm3", 13},
    {"agtc_lcd_disavm4", 13},    {"agtc_lcd_disavm5", 13},    {"agtc_lcd_disavm6", 13},
    {"agtc_lcd_disavm7", 13},    {"agtc_lcd_disavm8", 13},    {"agtc_lcd_disavm9", 13},
    {"agtc_lcd_disavp1", 13},    {"agtc_lcd_disavp2", 13},    {"agtc_lcd_disavp3", 13},
    {"agtc_lcd_disavp4", 13},    {"agtc_lcd_disavp5", 13},    {"agtc_lcd_am", 3},
    {"agtc_lcd_pm", 3},          {"agtc_lcd_pps1", 6},        {"agtc_lcd_pps2", 6},
    {"agtc_lcd_ms1", 9},         {"agtc_lcd_ms2", 9},         {"agtc_lcd_ms3", 9},
    {"agtc_lcd_ms4", 9},         {"agtc_lcd_msec1", 9},       {"agtc_lcd_msec2", 9},
    {"agtc_lcd_msec3", 9},       {"agtc_lcd_msec4", 9},       {"agtc_lcd_msec5", 9},
    {"agtc_lcd_msec6", 9},       {"agtc_lcd_msec7", 9},       {"agtc_lcd_msec8", 9},
    {"agtc_lcd_msec9", 9},       {"agtc_lcd_msec10", 9},      {"agtc_lcd_msec11", 9},
    {"agtc_lcd_msec12", 9},      {"agtc_lcd_sec06", 5},       {"agtc_lcd_sec11", 5},
    {"agtc_lcd_sec04", 5},       {"agtc_lcd_sec12", 5},       {"agtc_lcd_sec05", 5},
    {"agtc_lcd_value00", 7},     {"agtc_lcd_value01", 7},     {"agtc_lcd_value20", 7},
    {"agtc_lcd_value02", 7},     {"agtc_lcd_value03", 7},     {"agtc_lcd_value04", 7},
    {"agtc_lcd_value05", 7},     {"agtc_lcd_value55", 7},     {"agtc_lcd_value65", 7},
    {"agtc_lcd_value06", 5},     {"agtc_lcd_value07", 5},     {"agtc_lcd_value08", 5},
    {"agtc_lcd_value09", 5},     {"agtc_lcd_value10", 5},     {"agtc_lcd_value11", 5},
    {"agtc_lcd_value12", 5},     {"agtc_lcd_value13", 4},     {"agtc_lcd_value14", 4},
    {"agtc_lcd_bits1", 5},       {"agtc_lcd_bits2", 6},       {"agtc_lcd_bits3", 6},
    {"agtc_lcd_bits4", 6},       {"agtc_lcd_immdt", 6},       {"agtc_lcd_rng1", 6},
    {"agtc_lcd_rng2", 6},        {"agtc_lcd_rng3", 6},        {"agtc_lcd_rng4", 6},
    {"agtc_lcd_rng5", 6},        {"agtc_lcd_rng6", 6},        {"agtc_lcd_rng7", 6},
    {"agtc_lcd_wid80", 4},       {"agtc_lcd_wid100", 4},      {"agtc_lcd_enable", 8},
    {"agtc_lcd_disable", 11},    {"agtc_lcd_enable1", 9},     {"agtc_lcd_disable1", 11},
    {"agtc_lcd_enable2", 7},     {"agtc_lcd_disable2", 9},    {"agtc_lcd_disable3", 9},
    {"agtc_lcd_enable4", 8},     {"agtc_lcd_disable4", 11},   {"agtc_lcd_msn", 4},
    {"agtc_lcd_msn1fig", 10},    {"agtc_lcd_msn2fig", 11},    {"agtc_lcd_terminate", 10},
    {"agtc_lcd_circular", 9},    {"agtc_lcd_option", 10},     {"agtc_lcd_ver_all", 13},
    {"agtc_lcd_ver_toll", 13},   {"agtc_lcd_nouse", 9},       {"agtc_lcd_nouse1", 13},
    {"agtc_lcd_music", 11},      {"agtc_lcd_none", 7},        {"agtc_lcd_mark", 7},
    {"agtc_lcd_space", 7},       {"agtc_lcd_even", 6},        {"agtc_lcd_odd", 8},
    {"agtc_lcd_manual", 7},      {"agtc_lcd_auto", 5},        {"agtc_lcd_connect", 10},
    {"agtc_lcd_noconnect", 12},  {"agtc_lcd_connect1", 10},   {"agtc_lcd_noconnect1", 11},
    {"agtc_lcd_dtmf", 5},        {"agtc_lcd_dtmf1", 8},       {"agtc_lcd_pulse", 6},
    {"agtc_lcd_cblock", 12},     {"agtc_lcd_all1", 5},        {"agtc_lcd_toll", 12},
    {"agtc_lcd_crlf", 6},        {"agtc_lcd_cr", 3},          {"agtc_lcd_admini", 11},
    {"agtc_lcd_smdr", 5},        {"agtc_lcd_notstrd", 13},    {"agtc_lcd_finish", 15},
    {"agtc_lcd_notstrd1", 11},   {"agtc_lcd_notstrd2", 14},   {"agtc_lcd_notstrd3", 11},
    {"agtc_lcd_v33600", 11},     {"agtc_lcd_v28800", 11},     {"agtc_lcd_v19200", 11},
    {"agtc_lcd_v14400", 11},     {"agtc_lcd_v9600", 10},      {"agtc_lcd_menu", 5},
    {"agtc_lcd_clr", 5},         {"agtc_lcd_soft1", 24},      {"agtc_lcd_soft2", 24},
    {"agtc_lcd_start", 17},      {"agtc_lcd_stop", 17},       {"agtc_lcd_non", 4},
    {"agtc_lcd_trunk", 6},       {"agtc_lcd_card1", 2},       {"agtc_lcd_card2", 2},
    {"agtc_lcd_card3", 2},       {"agtc_lcd_card4", 3},       {"agtc_lcd_card5", 3},
    {"agtc_lcd_card6", 2},       {"agtc_lcd_card7", 3},       {"agtc_lcd_card8", 3},
    {"agtc_lcd_card9", 3},       {"agtc_lcd_card10", 3},      {"agtc_lcd_ogmtim1", 2},
    {"agtc_lcd_ogmtim2", 3},     {"agtc_lcd_ogmtim3", 3},     {"agtc_lcd_ogmtim4", 3},
    {"agtc_lcd_bell", 5},        {"agtc_lcd_ccitt", 6},       {"agtc_lcd_through", 8},
    {"agtc_lcd_repeat", 7},      {"agtc_lcd_regular", 8},     {"agtc_lcd_reverse", 8},
    {"agtc_lcd_zero", 3},        {"agtc_lcd_vm", 10},         {"agtc_lcd_aa", 10},
    {"agtc_lcd_enabl", 6},       {"agtc_lcd_enabl1", 10},     {"agtc_lcd_enabl2", 10},
    {"agtc_lcd_disab", 6},       {"agtc_lcd_disab2", 6},      {"agtc_lcd_ucd", 10},
    {"agtc_lcd_rate", 13},       {"agtc_lcd_dm", 11},         {"agtc_lcd_sdm", 4},
    {"agtc_lcd_flash", 7},       {"agtc_lcd_earth", 7},       {"agtc_lcd_base1", 2},
    {"agtc_lcd_base2", 2},       {"agtc_lcd_co", 3},          {"agtc_lcd_extens", 12},
    {"agtc_lcd_call", 13},       {"agtc_lcd_perm", 11},       {"agtc_lcd_multi", 11},
    {"agtc_lcd_point", 6},       {"agtc_lcd_temp", 10},       {"agtc_lcd_automa", 12},
    {"agtc_lcd_fix", 5},         {"agtc_lcd_net2", 5},        {"agtc_lcd_net3", 5},
    {"agtc_lcd_germany", 9},     {"agtc_lcd_flench", 12},     {"agtc_lcd_english", 9},
    {"agtc_lcd_norwegian", 11},  {"agtc_lcd_swedish", 10},    {"agtc_lcd_finnish", 11},
    {"agtc_lcd_dutch", 13},      {"agtc_lcd_portuguese", 14}, {"agtc_lcd_danish", 8},
    {"agtc_lcd_italian", 9},     {"agtc_lcd_australia", 10},  {"agtc_lcd_australiaeu", 15},
    {"agtc_lcd_newzealand", 12}, {"agtc_lcd_mexico", 7},      {"agtc_lcd_safrica", 13},
    {"agtc_lcd_greece", 7},      {"agtc_lcd_austria", 8},     {"agtc_lcd_denmark", 8},
    {"agtc_lcd_bulgaria", 9},    {"agtc_lcd_rumania", 8},     {"agtc_lcd_luxemburg", 10},
    {"agtc_lcd_hongkong", 10},   {"agtc_lcd_formosa", 8},     {"agtc_lcd_singapore", 10},
    {"agtc_lcd_russia", 7},      {"agtc_lcd_japan", 7},       {"agtc_lcd_hungary", 10},
    {"agtc_lcd_czech", 10},      {"agtc_lcd_slovak", 10},     {"agtc_lcd_poland", 10},
    {"agtc_lcd_n", 2},           {"agtc_lcd_10n", 5},         {"agtc_lcd_n1", 4},
    {"agtc_lcd_dummy", 3},       {"agtc_lcd_stoprec", 13},    {"agtc_lcd_keeprec", 13},
    {"agtc_lcd_tvpname", 10},    {"agtc_lcd_ring1", 10},      {"agtc_lcd_uk", 3},
    {"agtc_lcd_euro2", 8},       {"agtc_lcd_alna", 9},        {"agtc_lcd_aleu", 5},
    {"agtc_lcd_handset", 13},    {"agtc_lcd_extbgm", 13},     {"agtc_lcd_vm1", 8},
    {"agtc_lcd_vm2", 8},         {"agtc_lcd_bussclip", 3},    {"agtc_lcd_busscolp", 3},
    {"agtc_lcd_priclip", 3},     {"agtc_lcd_pricolp", 3},     {"agtc_lcd_bpipall", 3},
    {"agtc_lcd_sysgrp1", 3},     {"agtc_lcd_sysgrp2", 3},     {"agtc_lcd_sysgrp3", 3},
    {"agtc_lcd_sysgrp4", 3},     {"agtc_lcd_sysgrp5", 3},     {"agtc_lcd_sysgrp6", 3},
    {"agtc_lcd_sysgrp7", 3},     {"agtc_lcd_sysgrp8", 3},     {"agtc_lcd_sysgrp9", 3},
    {"agtc_lcd_sysgrp10", 3},    {"agtc_lcd_cliptyp", 13},    {"agtc_lcd_colptyp", 13},
    {"agtc_lcd_speech", 7},      {"agtc_lcd_audio", 6},       {"agtc_lcd_min", 4},
    {"agtc_lcd_mid", 4},         {"agtc_lcd_max", 4},         {"agtc_lcd_3pty", 11},
    {"agtc_lcd_conference", 11}, {"agtc_lcd_cgermany", 3},    {"agtc_lcd_cswitzerland", 3},
    {"agtc_lcd_cnorway", 3},     {"agtc_lcd_cfinland", 3},    {"agtc_lcd_csweden", 3},
    {"agtc_lcd_cdenmark", 3},    {"agtc_lcd_cportugal", 3},   {"agtc_lcd_cbelgium", 3},
    {"agtc_lcd_citaly", 3},      {"agtc_lcd_cspain", 3},      {"agtc_lcd_cfrance", 3},
    {"agtc_lcd_cgreece", 3},     {"agtc_lcd_chungary", 3},    {"agtc_lcd_cpoland", 3},
    {"agtc_lcd_cholland", 3},    {"agtc_lcd_caustralia", 3},  {"agtc_lcd_cnewzealand", 3},
    {"agtc_lcd_cengland", 3},    {"agtc_lcd_mo1", 4},         {"agtc_lcd_mo2", 4},
    {"agtc_lcd_mo3", 4},         {"agtc_lcd_mo4", 4},         {"agtc_lcd_tu1", 4},
    {"agtc_lcd_tu2", 4},         {"agtc_lcd_tu3", 4},         {"agtc_lcd_tu4", 4},
    {"agtc_lcd_we1", 4},         {"agtc_lcd_we2", 4},         {"agtc_lcd_we3", 4},
    {"agtc_lcd_we4", 4},         {"agtc_lcd_th1", 4},         {"agtc_lcd_th2", 4},
    {"agtc_lcd_th3", 4},         {"agtc_lcd_th4", 4},         {"agtc_lcd_fr1", 4},
    {"agtc_lcd_fr2", 4},         {"agtc_lcd_fr3", 4},         {"agtc_lcd_fr4", 4},
    {"agtc_lcd_sa1", 4},         {"agtc_lcd_sa2", 4},         {"agtc_lcd_sa3", 4},
    {"agtc_lcd_sa4", 4},         {"agtc_lcd_su1", 4},         {"agtc_lcd_su2", 4},
    {"agtc_lcd_su3", 4},         {"agtc_lcd_su4", 4},         {"agtc_lcd_blank", 2},
    {"agtc_lcd_carrcod", 2},     {"agtc_lcd_pause", 2},       {"agtc_lcd_tone", 2},
    {"agtc_lcd_authcod", 2},     {"agtc_lcd_itemcod", 2},     {"agtc_lcd_home", 2},
    {"agtc_lcd_act", 2},         {"agtc_lcd_sby", 2},         {"agtc_lcd_immediate", 10},
    {"agtc_lcd_wink", 5},        {"agtc_lcd_already", 12},    {"agtc_lcd_swnet2", 13},
    {"agtc_lcd_swnet3", 13},     {"agtc_lcd_euro", 12},       {"agtc_lcd_norway", 9},
    {"agtc_lcd_sweden", 9},      {"agtc_lcd_finland", 9},     {"agtc_lcd_belgium", 9},
    {"agtc_lcd_france", 11},     {"agtc_lcd_portugal", 9},    {"agtc_lcd_spain", 11},
    {"agtc_lcd_spain2", 11},     {"agtc_lcd_itally", 7},      {"agtc_lcd_holland", 8},
    {"agtc_lcd_ce", 3},          {"agtc_lcd_euro_ISDN", 10},  {"agtc_lcd_config1", 14},
    {"agtc_lcd_config2", 14},    {"agtc_lcd_config3", 14},    {"agtc_lcd_config4", 14},
    {"agtc_lcd_config5", 14},    {"agtc_lcd_config6", 14},    {"agtc_lcd_config7", 14},
    {"agtc_lcd_config8", 14},    {"agtc_lcd_config9", 14},    {"agtc_lcd_config10", 14},
    {"agtc_lcd_noreply", 14},    {"agtc_lcd_ovf", 9},         {"agtc_lcd_busy", 8},
    {"agtc_lcd_no1", 8},         {"agtc_lcd_ddi", 13},        {"agtc_lcd_calling", 9},
    {"agtc_lcd_coname", 10},     {"agtc_lcd_calling2", 8},    {"agtc_lcd_called", 7},
    {"agtc_lcd_coname2", 8},     {"agtc_lcd_ddi2", 10},       {"agtc_lcd_none2", 7},
    {"agtc_lcd_blank2", 3},      {"agtc_lcd_ogm1", 3},        {"agtc_lcd_ogm2", 3},
    {"agtc_lcd_ogm3", 3},        {"agtc_lcd_ogm4", 3},        {"agtc_lcd_ogm5", 3},
    {"agtc_lcd_ogm6", 3},        {"agtc_lcd_ogm7", 3},        {"agtc_lcd_ogm8", 3},
    {"agtc_lcd_ogm9", 3},        {"agtc_lcd_vmp1", 3},        {"agtc_lcd_vmp2", 3},
    {"agtc_lcd_vmp3", 3},        {"agtc_lcd_vmp4", 3},        {"agtc_lcd_vmp5", 3},
    {"agtc_lcd_ovf2", 3},        {"agtc_lcd_top", 3},         {"agtc_lcd_1t", 3},
    {"agtc_lcd_2t", 3},          {"agtc_lcd_3t", 3},          {"agtc_lcd_4t", 3},
    {"agtc_lcd_password", 9},    {"agtc_lcd_execut", 11},     {"agtc_lcd_reject", 11},
    {"agtc_lcd_regist", 12},     {"agtc_lcd_delete", 11},     {"agtc_lcd_delque", 11},
    {"agtc_lcd_timout", 11},     {"agtc_lcd_jogmk00", 2},     {"agtc_lcd_jogmk01", 2},
    {"agtc_lcd_jogmk02", 2},     {"agtc_lcd_jogmk03", 2},     {"agtc_lcd_cse1r1", 8},
    {"agtc_lcd_cse1r2", 8},      {"agtc_lcd_cse1r3", 8},      {"agtc_lcd_cse1r4", 8},
    {"agtc_lcd_cse1r5", 8},      {"agtc_lcd_cse1r6", 8},      {"agtc_lcd_cse2r1", 8},
    {"agtc_lcd_cse2r2", 8},      {"agtc_lcd_cse2r3", 8},      {"agtc_lcd_cse2r4", 8},
    {"agtc_lcd_cse2r5", 8},      {"agtc_lcd_cse2r6", 8},      {"agtc_lcd_csrif1", 5},
    {"agtc_lcd_csrif2", 5},      {"agtc_lcd_csrif3", 5},      {"agtc_lcd_csrif4", 5},
    {"agtc_lcd_csrif5", 5},      {"agtc_lcd_csrif6", 5},      {"agtc_tat_teltyp1", 9},
    {"agtc_tat_teltyp2", 21},    {"agtc_tat_teltyp3", 20},    {"agtc_tat_teltyp4", 12},
    {"agtc_tat_spdkeymsg", 17},  {"agtc_tat_pikkeymsg", 20},  {"agtc_tat_pfkeymsg", 21},
    {"agtc_tat_cokeymsg", 16},   {"agtc_tat_dsskeymsg", 12},  {"agtc_tsm_titnam", 80},
    {"agtc_tsm_titnam2", 100},   {"agtc_tsm_sminc", 4},       {"agtc_tsm_smvm", 5},
    {"agtc_tsm_smdisa", 5},      {"agtc_tsm_smrmt", 5},       {"agtc_tsm_private", 9},
    {"agtc_tsm_msgerr", 32},     {"agtc_tsm_total", 19},      {"agtc_tsm_details", 13},
    {"agtc_tsm_acct", 14},       {"agtc_tsm_depart", 16},     {"agtc_tsm_codttbl", 80},
    {"agtc_tsm_dttbl1", 80},     {"agtc_tsm_dpttbl", 80},     {"agtc_tsm_dttbl2", 80},
    {"agtc_tsm_dttbl3", 22},     {"agtc_tsm_hdat", 30},       {"agtc_tsm_hdat2", 30},
    {"agtc_tsm_hzim", 16},       {"agtc_tsm_htel", 70},       {"agtc_tsm_hbase", 70},
    {"agtc_tsm_hhifn", 70},      {"agtc_tsm_hsum", 70},       {"agtc_tsm_wrptbl1", 30},
    {"agtc_tsm_wrptbl1s", 34},   {"agtc_tsm_wrptbl1e", 34},   {"agtc_tsm_wrptbl2", 28},
    {"agtc_tsm_wrptbl2c", 80},   {"agtc_tsm_wrptbl2i", 80},   {"agtc_tsm_wrptbl2a", 80},
    {"agtc_tsm_wrptbl2p", 80},   {"agtc_tsm_wrptbl2r", 80},   {"agtc_tsm_wrptbl2d", 80},
    {"agtc_tsm_wrptbl3", 28},    {"agtc_tsm_wrptbl3c", 80},   {"agtc_tsm_wrptbl3r", 80},
    {"agtc_tsm_wrptbl3s", 80},   {"agtc_tsm_wrptbl3p", 80},   {"agtc_tsm_wrptbl3d", 80},
    {"agtc_tat_jacktit", 80},    {"agtc_tat_dsstit", 57},     {"agtc_tat_porttit", 80},
    {"agtc_tat_pstit", 80},      {"agtc_tat_zb395tit", 80},
};

// Where a new run of blocks starts; every other block follows the one before it.
struct RunStart {
  // Number of the message, as its position in kNames, whose block begins the run.
  int message;
  uint32_t offset;
};
// Must be sorted by message number, because MakeMessages looks only at the next unused entry; one
// out of order would never match and would hold back all after it. The offsets need not rise:
// messages 512 to 520 lie at 0x40558, behind messages 521 to 565. A run start can also skip bytes:
// messages 0 to 45 take 10 * 387 bytes and end at 0x32540, and message 46 starts 70 bytes later at
// 0x32586.
constexpr RunStart kRuns[] = {{0, 0x31622},   {46, 0x32586},  {74, 0x32E48},  {88, 0x33190},
                              {246, 0x36DAA}, {274, 0x373A0}, {385, 0x3927E}, {512, 0x40558},
                              {521, 0x3B63C}, {528, 0x3C252}, {529, 0x3D102}, {538, 0x3DD98},
                              {543, 0x3E25C}, {545, 0x3E9C8}};

// Size of one message over all its languages. Messages below kLcdSmdrTenLanguageMessages have ten
// fields, the others five, and a block of five is rounded up to an even size.
constexpr uint32_t BlockBytes(int i, uint32_t width) {
  // The integer division does the rounding: width 9 gives 45, then 46 / 2 * 2 = 46, while width 20
  // gives 100 and stays 100. Without it the blocks after an odd width would be placed one byte too
  // low; message 562, of width 57, takes 286 bytes and not 285.
  return i < kLcdSmdrTenLanguageMessages ? 10 * width : (5 * width + 1) / 2 * 2;
}

// Gives each message its offset in one pass: a run start sets the position, and every block moves
// it on by its size. Message 0 lies at 0x31622 and takes 80 bytes, so message 1 lies at 0x31672.
constexpr std::array<LcdSmdrMessageDef, kLcdSmdrMessages> MakeMessages() {
  std::array<LcdSmdrMessageDef, kLcdSmdrMessages> m{};
  // The zero is never used as an offset, since the first entry of kRuns is for message 0.
  uint32_t at = 0;
  std::size_t run = 0;
  for (int i = 0; i < kLcdSmdrMessages; ++i) {
    // The bound is tested first because run equals the size of kRuns once the last run, at message
    // 545, has begun; the remaining messages would otherwise read past the array.
    if (run < std::size(kRuns) && kRuns[run].message == i)
      at = kRuns[run++].offset;
    LcdSmdrMessageDef& def = m[static_cast<std::size_t>(i)];
    const char* name = kNames[i].name;
    // Copies at most one character less than the field holds. The array was created zeroed, so the
    // name always ends in a zero byte, and a name too long for the field is cut.
    for (std::size_t k = 0; k + 1 < sizeof def.name && name[k] != 0; ++k)
      def.name[k] = name[k];
    def.offset = at;
    def.width = kNames[i].width;
    // Has to come after the offset is stored. The sum is dropped when the next message starts a
    // run.
    at += BlockBytes(i, def.width);
  }
  return m;
}

} // namespace

// The row number is the table number. The first six tables have zero rows, offset and stride
// because theLcdSmdrTableDescs gives their place per language; packed tables name a packed entry
// instead (1, 7 or 8), and named tables a first message and a count. Headed records are two bytes
// longer than their text. The stride is the distance between two languages and not always rows
// times record size: agtc_lcd_s3 has 7 * 5 = 35 bytes of records but a stride of 36, and
// astc_lcd24_ftr 104 bytes but a stride of 598.
const LcdSmdrTableDef theLcdSmdrTableDefs[kLcdSmdrTables] = {
    // caption, layout, chars, record bytes, rows, offset, stride, entry/first message, widths
    {"agtc_lcd_d0", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_d1", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_d2", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_d3", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_d4", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_dA", LCD_PLAIN, 16, 16, 0, 0, 0, 0, 80, 200},
    {"agtc_lcd_l1", LCD_PACKED, 24, 0, 0, 0, 0, 1, 80, 400},
    {"agtc_lcd_l7", LCD_PACKED, 24, 0, 0, 0, 0, 7, 80, 400},
    {"agtc_lcd_l8", LCD_PACKED, 24, 0, 0, 0, 0, 8, 80, 400},
    {"agtc_lcd_s3", LCD_HEADED, 3, 5, 7, 0x2F036, 36, 0, 80, 400},
    {"agtc_lcd_s4", LCD_HEADED, 4, 6, 21, 0x2F19E, 144, 0, 80, 400},
    {"agtc_lcd_s5", LCD_HEADED, 5, 7, 4, 0x2F73E, 28, 0, 80, 400},
    {"agtc_lcd_s6", LCD_HEADED, 6, 8, 1, 0x2F856, 8, 0, 80, 400},
    {"agtc_lcd_lpart0", LCD_PLAIN, 24, 24, 13, 0x2F9EA, 312, 0, 80, 200},
    {"agtc_lcd_lpart1", LCD_PLAIN, 24, 24, 11, 0x3061A, 264, 0, 80, 200},
    {"agtc_lcd_lpart2", LCD_PLAIN, 24, 24, 6, 0x3106A, 144, 0, 80, 200},
    {"astc_lcd24_ftr", LCD_HEADED, 24, 26, 4, 0x40840, 598, 0, 80, 200},
    {"astc_lcd24_soft", LCD_PLAIN, 24, 24, 4, 0x436F8, 96, 0, 80, 200},
    {"astc_lcd16_ftr", LCD_HEADED, 24, 26, 4, 0x41F9C, 598, 0, 80, 200},
    {"astc_lcd16_soft", LCD_PLAIN, 24, 24, 4, 0x43AB8, 96, 0, 80, 200},
    {"agtc_lcd_etc", LCD_NAMED, 0, 0, 512, 0, 0, 0, 160, 200},
    {"agtc_lcd_sysmsg", LCD_PLAIN, 16, 16, 7, 0x36C5A, 112, 0, 160, 200},
    {"agtc_lcd_etc3", LCD_NAMED, 0, 0, 9, 0, 0, 512, 160, 200},
    {"agtc_tsm_ccode", LCD_PLAIN, 13, 13, 2, 0x3BA50, 26, 0, 160, 200},
    {"agtc_tsm_sysmsg", LCD_PLAIN, 32, 32, 12, 0x3BAD2, 384, 0, 160, 200},
    {"agtc_tsm_allhead", LCD_PLAIN, 80, 80, 3, 0x3C2F2, 240, 0, 160, 600},
    {"agtc_tsm_aexthead", LCD_PLAIN, 80, 80, 3, 0x3C7A2, 240, 0, 160, 600},
    {"agtc_tsm_exthead", LCD_PLAIN, 80, 80, 3, 0x3CC52, 240, 0, 160, 600},
    {"agtc_tsm_htlhead", LCD_PLAIN, 80, 80, 3, 0x3D8E8, 240, 0, 160, 600},
    {"agtc_tsm_hminson", LCD_PLAIN, 14, 14, 2, 0x3E1D0, 28, 0, 160, 200},
    {"agtc_tsm_wrphead", LCD_PLAIN, 80, 80, 3, 0x3E518, 240, 0, 160, 600},
    {"agtc_tsm_etc", LCD_NAMED, 0, 0, 40, 0, 0, 521, 160, 600},
    {"agtc_tat_etc", LCD_NAMED, 0, 0, 5, 0, 0, 561, 160, 600},
};

// The function is constexpr and takes no arguments, so the table is filled before any dynamic
// initialisation runs, and static objects of other files may read it. The same holds for
// theLcdSmdrMessages.
const std::array<LcdSmdrTableDesc, kLcdSmdrTableDescs> theLcdSmdrTableDescs = MakeDescs();

// One element more than there are tables: the last is the end of table 5, so table t always
// reaches from element t up to element t + 1.
const uint32_t theLcdSmdrDescStarts[kLcdSmdrDescTables + 1] = {0x00000, 0x148D0, 0x24BD0, 0x28410,
                                                               0x2AA60, 0x2B8C0, 0x2BCF0};

const std::array<LcdSmdrMessageDef, kLcdSmdrMessages> theLcdSmdrMessages = MakeMessages();

// Uses the same rule that placed the blocks, so the size agrees with the offsets in
// theLcdSmdrMessages. The index is not checked and must be from 0 to kLcdSmdrMessages - 1.
uint32_t LcdSmdrMessageBlockBytes(int i) {
  return BlockBytes(i, kNames[i].width);
}

// Two languages share a slot exactly when this returns the same offset for both; a text written
// for one then changes the other too. Neither argument is checked: language must be 0 to 9 and
// entry 0 to 10, as any other entry falls into the default case and gives an offset outside the
// slots.
uint32_t LcdSmdrSlotOffset(int language, int entry) {
  const auto l = static_cast<uint32_t>(language);
  switch (entry) {
  case 0:
    // A single slot for all languages, six bytes before the slots of entry 1.
    return 0x2BD10;
  case 1:
    // Ten slots, one a language; they end at 0x2C2B6, where entry 2 begins.
    return 0x2BD16 + 144 * l;
  case 2:
  case 3: {
    // Entries 2 and 3 have only three slots each: the first for language 0, the third for
    // languages 3 and 4, the second for all the others. Entry 3 in language 4 lies at 0x2C466 +
    // 288 = 0x2C586.
    const uint32_t base = entry == 2 ? 0x2C2B6 : 0x2C466;
    if (language == 0)
      return base;
    if (language == 3 || language == 4)
      return base + 2 * 144;
    // Languages 1, 2 and 5 to 9 share this slot.
    return base + 144;
  }
  default:
    // Entries 4 to 10 have a slot for each language, so an entry takes 10 * 144 = 1440 bytes.
    // Entry 10 in language 9 lies at 0x2C616 + 8640 + 1296 = 0x2ECE6 and ends at 0x2ED76.
    return 0x2C616 + 1440 * static_cast<uint32_t>(entry - 4) + 144 * l;
  }
}

// The limit for reading and writing a packed text. Entry 0 needs its own, smaller one, because the
// slots of entry 1 follow it directly.
int LcdSmdrSlotSize(int entry) {
  return entry == 0 ? kLcdSmdrEntry0Bytes : kLcdSmdrSlotBytes;
}

// Every pair of language and entry has its own two-byte word, even where languages share a slot,
// so a new length has to be written to the word of each sharing language. With entries 0 to 10,
// language 3 and entry 2 use word 11 * 3 + 2 = 35, which is 70 bytes into the words.
uint32_t LcdSmdrLengthWordOffset(int language, int entry) {
  return kLcdSmdrLengthWords + 2 * static_cast<uint32_t>(kLcdSmdrPackedEntries * language + entry);
}

// Start, size and a flag for each range, in rising order without gap or overlap: 0x00000 + 179440
// is 0x2BCF0, the start of the second range, and the last one ends at 0x43E78. The flag is false
// for the five ranges in which no table, slot or message defined here lies. A true range may still
// hold unused bytes, such as the 70 before message 46. A moved or resized block needs its range
// adjusted here by hand.
const LcdSmdrMapRange theLcdSmdrMap[] = {
    {0x00000, 179440, true}, {0x2BCF0, 32, false},   {0x2BD10, 12390, true}, {0x2ED76, 220, true},
    {0x2EE52, 484, false},   {0x2F036, 2160, true},  {0x2F8A6, 324, false},  {0x2F9EA, 7200, true},
    {0x3160A, 24, false},    {0x31622, 40086, true}, {0x3B2B8, 900, false},  {0x3B63C, 20996, true},
    {0x40840, 11960, true},  {0x436F8, 1920, true},
};
// Taken from the array itself, so that it follows when a range is added; users that see only an
// unsized declaration could not compute it.
const int theLcdSmdrMapRanges = static_cast<int>(std::size(theLcdSmdrMap));
