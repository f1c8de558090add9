#pragma once
// The key tables a form guards with the field mapper's marks and checks: the marks are taken
// when the form opens (a key that has no function then is exempt from the check, so that keys
// left without function never block the user), the checks run before OK, Apply and every page
// change and refuse with the code of the first incomplete key or console pair.

class CPC470Doc;

enum class KeyTables {
  CoKeys,      // the flexible CO keys of the extension ports
  PfKeys,      // the flexible PF keys of the extensions
  DssConsoles, // the console pairs, the DSS keys and the PF keys of the consoles
};

// Takes the marks of the tables (the DSS keys, then the console PF keys).
void MarkKeyTables(CPC470Doc* doc, KeyTables tables);
// 0, or the code of the first failing check (the console pairs, the DSS keys, then the console
// PF keys: the later checks do not run).
int CheckKeyTables(CPC470Doc* doc, KeyTables tables);
