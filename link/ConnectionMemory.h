#pragma once
// What the connections remember between runs, in profile section "Main": the saved local and
// remote passwords (plain in memory, encrypted for this user in the profile, "LclPwd" and
// "TelPwd"; a value that does not decrypt counts as none, an empty one is no key), whether
// passwords are saved ("PasswordSave"), the relayed exchange's last telephone number
// ("PhoneNumber", "Not Valid" until one was entered) and the dialled connection's last dial
// ("CountryName", "AreaCode" (default "Not Valid"), "UsedCountryAndArea", "HistoryValid"; its
// number is the telephone number, its password the remote one).
//
// The program's memory is the main frame's: it reads the profile when the frame is made (Read)
// and writes it back when the frame goes (Write), and the frame installs it for the link
// (SetConnectionMemory). Until one is installed, and in tests that install none, the memory in
// use reads every value from the profile and writes it there at once.

#include <string>

class CConnectionMemory {
public:
  struct DialHistory {
    std::string countryName;
    std::string areaCode = "Not Valid";
    bool useCountryAndArea = false;
    bool valid = false;
  };

  // kept: the values live in memory between Read and Write; otherwise each reads and writes the
  // profile at once.
  explicit CConnectionMemory(bool kept = true) : m_kept(kept) {}

  void Read();
  void Write() const;

  std::string SavedLocalPassword() const;
  void SetSavedLocalPassword(const std::string& password);
  bool PasswordSave() const;
  void SetPasswordSave(bool save);
  std::string PhoneNumber() const;
  void SetPhoneNumber(const std::string& number);
  std::string SavedRemotePassword() const;
  void SetSavedRemotePassword(const std::string& password);
  DialHistory GetDialHistory() const;
  void SetDialHistory(const DialHistory& history);

private:
  bool m_kept;
  std::string m_localPassword;
  std::string m_remotePassword;
  bool m_passwordSave = false;
  std::string m_phoneNumber = "Not Valid";
  DialHistory m_history;
};

// The memory in use (never null).
CConnectionMemory& ConnectionMemory();
// Installs m (not owned); null restores the one that reads and writes the profile at once.
void SetConnectionMemory(CConnectionMemory* m);
