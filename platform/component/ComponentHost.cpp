/*
 * Creates registered controls inside a parent window, initialises them and hands back their
 * windows as QWidgets. The component pointer travels in a property of the window, so
 * ComponentOfWidget can get from the widget back to its component. WithHostedGrid makes the grid's
 * class id known to the dialog templates, whose creator then also goes through
 * CreateHostedControl. The remaining code turns stored colour numbers into QColor and works out
 * picture sizes.
 */
#include "platform/component/ComponentHost.h"

#include "platform/component/ComponentRegistry.h"
#include "platform/component/ControlClassIds.h"
#include "platform/core/Trace.h"
#include "platform/qt/DialogTemplate.h"

#include <QVariant>
#include <QWidget>

namespace zb {

static const char* const kComponentProperty = "zbComponent";

// The pointer is kept as a plain integer: the property does not own the component, and a null
// component reads back as null.
void MarkComponentWindow(QWidget* w, IComponent* component) {
  if (w)
    w->setProperty(kComponentProperty, QVariant::fromValue(static_cast<qulonglong>(
                                           reinterpret_cast<quintptr>(component))));
}

IComponent* ComponentOfWidget(const QWidget* w) {
  if (!w)
    return nullptr;
  const QVariant v = w->property(kComponentProperty);
  if (!v.isValid())
    return nullptr;
  return reinterpret_cast<IComponent*>(static_cast<quintptr>(v.toULongLong()));
}

// On failure the window and *component are null and *result holds the code; both out pointers may
// be null. A control created without a window counts as E_FAIL.
QWidget* CreateHostedControl(QWidget* parent, const QRect& rect, const std::string& classId,
                             const std::vector<uint8_t>& stream, IComponent** component,
                             int32_t* result) {
  if (component)
    *component = nullptr;
  IComponent* c = nullptr;
  int32_t r = CreateComponent(classId, parent, &c);
  QWidget* w = (r == S_OK && c) ? static_cast<QWidget*>(c->Window()) : nullptr;
  if (r == S_OK && !w)
    r = E_FAIL;
  if (r == S_OK) {
    // An empty stream means that nothing was stored, so the control takes its defaults. Any code
    // but S_OK discards the control, S_FALSE included.
    r = stream.empty() ? c->InitNew() : c->Load(stream);
    if (r != S_OK) {
      ZB_TRACE("control %s: stored properties not loaded (0x%08X)", classId.c_str(),
               static_cast<unsigned>(r));
      // The control and its window are one object, so this destroys the component too and c must
      // not be used again.
      delete w;
      w = nullptr;
      c = nullptr;
    }
  }
  if (result)
    *result = r;
  if (!w)
    return nullptr;
  MarkComponentWindow(w, c);
  w->setGeometry(rect);
  w->show();
  if (component)
    *component = c;
  return w;
}

QColor SystemColor(int index) {
  // The usual desktop values of the system colours.
  static const uint32_t rgb[] = {
      0xC8C8C8, // 0 scroll bar
      0x000000, // 1 desktop
      0x99B4D1, // 2 active caption
      0xBFCDDB, // 3 inactive caption
      0xF0F0F0, // 4 menu
      0xFFFFFF, // 5 window
      0x646464, // 6 window frame
      0x000000, // 7 menu text
      0x000000, // 8 window text
      0x000000, // 9 caption text
      0xB4B4B4, // 10 active border
      0xF4F7FC, // 11 inactive border
      0xABABAB, // 12 application work space
      0x0078D7, // 13 highlight
      0xFFFFFF, // 14 highlight text
      0xF0F0F0, // 15 button face
      0xA0A0A0, // 16 button shadow
      0x6D6D6D, // 17 grey text
      0x000000, // 18 button text
      0x434E54, // 19 inactive caption text
      0xFFFFFF, // 20 button highlight
      0x696969, // 21 3-D dark shadow
      0xE3E3E3, // 22 3-D light
      0x000000, // 23 tooltip text
      0xFFFFE1, // 24 tooltip background
  };
  // ResolveOleColor can pass 0 to 255, but the table ends at 24; the rest become black.
  if (index < 0 || index >= static_cast<int>(sizeof rgb / sizeof rgb[0]))
    return QColor(0, 0, 0);
  const uint32_t v = rgb[index];
  return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// With the top bit set the low byte is a system colour index: 0x8000000F gives entry 15, the
// button face. Otherwise red is in the low byte, the reverse of the table above, so 0x000000FF is
// pure red.
QColor ResolveOleColor(uint32_t color) {
  if (color & 0x80000000u)
    return SystemColor(static_cast<int>(color & 0xFF));
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A negative size is worked out from the pixmap at 96 dots per inch, in hundredths of a
// millimetre: 16 pixels give 16 * 2540 / 96 = 423. The sizes read m_pixmap, as the parameter has
// been moved from, so m_pixmap must be declared before them.
PixmapPicture::PixmapPicture(QPixmap pixmap, int kind, int32_t widthHimetric,
                             int32_t heightHimetric)
    : m_pixmap(std::move(pixmap)), m_kind(kind),
      m_w(widthHimetric >= 0 ? widthHimetric : m_pixmap.width() * 2540 / 96),
      m_h(heightHimetric >= 0 ? heightHimetric : m_pixmap.height() * 2540 / 96) {}

void RegisterHostedGridControl() {
  static bool done = false;
  if (done)
    return;
  done = true;
  registerCustomControl(kZevGridClassId, [](const CustomControlArgs& a) -> QWidget* {
    return CreateHostedControl(a.parent, a.rect, a.classId,
                               std::vector<uint8_t>(a.stream.begin(), a.stream.end()));
  });
}

// Returns the same template, so the call can wrap a template where it is used; the grid is then
// registered before the dialog is built.
const DlgTemplate& WithHostedGrid(const DlgTemplate& dialogTemplate) {
  RegisterHostedGridControl();
  return dialogTemplate;
}

} // namespace zb
