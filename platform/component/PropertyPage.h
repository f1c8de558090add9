#pragma once
// Property pages of the controls: a page of entries, each bound by name to a property of the
// control through the control's member table, read from the control when the page opens and
// written back when it applies; and the property sheet that the Properties verb of a control
// shows. The pages of the grid and the tab control are described here, beside each other, so
// that either library (and the program) can show them without depending on the other.

#include "platform/component/Component.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDialogButtonBox;

namespace zb {

enum class PageFieldKind : uint8_t { Number, Check };

// One entry of a page: its field id, label, the name of the property it is bound to, its kind
// and, for a number, the range it must lie in when the page applies.
struct PageField {
  int id;
  const char* label;
  const char* property;
  PageFieldKind kind;
  bool ranged;
  int32_t min;
  int32_t max;
};

struct PropertyPageInfo {
  const char* classId;
  const char* progId;
  const char* typeName; // "ZevGrid Property Page"
  const char* caption;  // "General"
  int dialogId;         // 200
  const PageField* fields;
  int fieldCount; // in the order of exchange with the control
  const int* layout;
  int layoutCount; // field ids in the order the page shows them
};

// The "General" pages of the grid and of the tab control.
const PropertyPageInfo& ZevGridPropPageInfo();
const PropertyPageInfo& ZevTabPropPageInfo();
// The page of a page class id (any case, braces optional); null when unknown.
const PropertyPageInfo* FindPropertyPage(const std::string& pageClassId);

class CPropertyPage : public QWidget {
  Q_OBJECT
public:
  explicit CPropertyPage(const PropertyPageInfo& info, QWidget* parent = nullptr);

  const PropertyPageInfo& Info() const { return m_info; }

  // Binds the page to a control (not owned; null unbinds) and reads its properties into the
  // entries. An entry whose property the control does not have is disabled.
  void SetObject(IComponent* control);
  IComponent* Object() const { return m_control; }

  // Whether an entry differs from what the page last read or wrote.
  bool IsPageDirty() const;

  // Checks every entry in the order of exchange; the first that is not an integer of its
  // property's type or lies outside its range stops the apply before anything is written: its
  // message is shown, the focus goes to that entry, and the result is false. Otherwise writes the
  // entries that changed, in the order of exchange, reads the properties back and returns true.
  bool Apply();

  // The entry of a field id (a QLineEdit or a QCheckBox); null when the page has none.
  QWidget* Field(int id) const;

  // Shows a refusal; by default a message box with the exclamation icon.
  using MessageHandler = std::function<void(QWidget* page, const QString& text)>;
  void SetMessageHandler(MessageHandler handler) { m_message = std::move(handler); }

signals:
  void changed();

private:
  struct Entry {
    const PageField* field;
    QWidget* widget;
    const MemberInfo* member;
    QString shown; // the text or check state as last read or written
  };
  void ReadEntries();
  QString EntryText(const Entry& e) const;
  // An entry's number, or the message that refuses it.
  bool EntryNumber(const Entry& e, int32_t& value, QString& refusal) const;

  const PropertyPageInfo& m_info;
  IComponent* m_control = nullptr;
  std::vector<Entry> m_entries;
  MessageHandler m_message;
};

// The Properties verb of a control: its page under its caption, with OK, Cancel and Apply. OK
// applies and closes only when the page accepts its entries.
class CPropertySheet : public QDialog {
  Q_OBJECT
public:
  // The control's page is found by its page class id; Page() is null when it has none.
  explicit CPropertySheet(IComponent* control, QWidget* parent = nullptr);
  CPropertyPage* Page() const { return m_page; }
  bool Apply();
  void accept() override;

private:
  CPropertyPage* m_page = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
};

// Shows the sheet modally; the dialog's result (QDialog::Accepted or Rejected).
int ShowPropertyPages(IComponent* control, QWidget* parent = nullptr);

} // namespace zb
