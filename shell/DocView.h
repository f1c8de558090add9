#pragma once
// The document's reach into the user-interface side: the view host that opens the forms, and the
// views that hear the document's update hints. The main frame implements the host; the forms are
// the views.

#include <string>

class CPC470Doc;

// Opens or activates the form of a view class in a frame of a frame class ("CChildFrame").
class IDocViewHost {
public:
  virtual ~IDocViewHost() = default;
  // 0 when the form was opened or activated; non-zero when it could not be made.
  virtual int OpenView(CPC470Doc& doc, const std::string& frameClass, const std::string& viewClass,
                       const std::string& caption) = 0;
};

// A view that the document tells of changes: the open forms register while they live and
// receive the update hints (screen ids 10001 to 10060) that a committing form sends.
class IDocView {
public:
  virtual ~IDocView() = default;
  virtual void OnUpdate(IDocView* sender, int hint) = 0;
};
