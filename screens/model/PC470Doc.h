#pragma once
// The one system data document: owner of the committed image, the working image, the screen
// description and the field mapper, created in this order and destroyed in reverse. It also
// tells which items each screen edits and shows, and finds the language texts of screen items.
// The forms' frames and views live on the user-interface side, which the document reaches
// through the view host the main frame installs.

#include "screens/model/ScreenDocument.h"
#include "shell/DocView.h"
#include "sysdata/SysData.h"

#include <memory>
#include <string>
#include <vector>

class CScreenDefs;
class CFieldMapper;
class IProgressWindow;
class CPC470Doc;

class CPC470Doc : public IScreenDocument {
public:
  // Builds both images, then loads the screen description of the model/language folder with
  // progress in the given window (not owned; null loads without one), then binds the mapper.
  explicit CPC470Doc(IProgressWindow* progress = nullptr);
  CPC470Doc(const CPC470Doc&) = delete;
  CPC470Doc& operator=(const CPC470Doc&) = delete;
  virtual ~CPC470Doc();

  // The framework's new-document step: 1.
  virtual int OnNewDocument();
  // Marks the document as closing.
  virtual void OnCloseDocument();
  // The message box for a failed load or save of pathName: cause is the file-error cause
  // (FileErrorCause), fileName the file it names (empty: pathName). Returns 1 when it showed
  // the file-error text, 0 for the causes that have none (the caller reports those itself).
  virtual int ReportSaveLoadException(const std::string& pathName, int cause,
                                      const std::string& fileName, bool saving, int promptId);

  // Re-activates the form of viewClass whose frame caption equals caption, or opens a new one.
  int OpenView(const std::string& frameClass, const std::string& viewClass,
               const std::string& caption);
  // What the screen items use of the document (installed for them while the document lives).
  CSysData& WorkData() override { return m_workData; }
  int MapperGetText(std::string_view key, int row, std::string& text) override;
  int MapperSetText(std::string_view key, int row, const std::string& text) override;
  void ListExtensions(std::string_view list, std::vector<std::string>& out) override;
  std::string GetLabel(const std::string& key, const std::string& title) override {
    return static_cast<const CPC470Doc&>(*this).GetLabel(key, title);
  }
  CScreenDefs& Screens() override { return *m_screens; }
  bool UnmaskCells() override;
  int IsPortSelectable(int row) override;

  // The text of key in the language section of the screen title (see the title patterns);
  // the key itself when the section or the value is missing or empty.
  std::string GetLabel(const std::string& key, const std::string& screenTitle) const;
  // The language section name GetLabel uses for a screen title.
  static std::string LabelSection(const std::string& screenTitle);

  static int CompareIds(const int* a, const int* b) { return *a - *b; }
  // 1 when screen a edits or shows an item that screen b edits; 0 otherwise and for ids
  // outside 10001 to 10060.
  static int ScreensShareData(int a, int b);
  // The items of screen id (edited, then shown, each once) sorted ascending into out (room for
  // 64); their count, or -1 for an id outside 10001 to 10060.
  static int GetScreenItems(int id, int* out);
  // The shown items of all screens, each once in order of first appearance; the first
  // min(count, max) of them into out; returns that number.
  static int GetLinkedItems(int max, int* out);

  // The document's view list: views add themselves when they open and remove themselves when
  // they go. UpdateAllViews calls OnUpdate of every listed view but the sender, in list order;
  // a view removed meanwhile is passed over.
  void AddView(IDocView* view);
  void RemoveView(IDocView* view);
  void UpdateAllViews(IDocView* sender, int hint);
  const std::vector<IDocView*>& Views() const { return m_views; }

  // True when the user cancelled the loading of the screen description.
  bool LoadCancelled() const { return m_bLoadCancelled; }

  static const int s_editedItems[60][32];
  static const int s_shownItems[60][32];

  int m_bClosing = 0;
  CSysData m_sysData;  // committed image: files and exchange transfers read and write it
  CSysData m_workData; // working image: the forms read and write it
  std::unique_ptr<CScreenDefs> m_screens; // the screen description
  std::unique_ptr<CFieldMapper> m_mapper; // bound to both images
  std::string m_helpTopic;
  IDocViewHost* m_pViewHost = nullptr; // the main frame's side of the forms (not owned)

private:
  bool m_bLoadCancelled = false;
  std::vector<IDocView*> m_views;
};
