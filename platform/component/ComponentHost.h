#pragma once
// Qt side of the component layer: hosting a control created by class id in a dialog, the
// picture objects that cells carry, and the colours of OLE_COLOR values.

#include "platform/component/Component.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace zb {

struct DlgTemplate;

// Creates the control of class classId inside parent at rect (pixels), loads the stored property
// stream (the bytes after the control id, message number and length of a dialog-initialisation
// entry; an empty stream resets the control to its defaults instead), shows it and returns its
// window. On failure returns null, with the result code in *result (REGDB_E_CLASSNOTREG for a
// class that is not registered, STG_E_READFAULT for a stream that cannot be loaded, ...).
// *component receives the control's dispatch interface; the control lives as long as its window.
QWidget* CreateHostedControl(QWidget* parent, const QRect& rect, const std::string& classId,
                             const std::vector<uint8_t>& stream, IComponent** component = nullptr,
                             int32_t* result = nullptr);

// Makes the grid control's class (kZevGridClassId) creatable by the dialog templates (once per
// process): the control is created through the component registry with CreateHostedControl.
void RegisterHostedGridControl();
// The template, with the grid control's class registered first: for a dialog whose base builds
// the template before the dialog's own constructor runs,
//   CFooDlg::CFooDlg(QWidget* parent) : CMachineDialog(parent, WithHostedGrid(kTemplate)) {}
const DlgTemplate& WithHostedGrid(const DlgTemplate& dialogTemplate);

// The control of a window that CreateHostedControl made, or that a control library marked with
// MarkComponentWindow; null for any other window.
IComponent* ComponentOfWidget(const QWidget* w);
void MarkComponentWindow(QWidget* w, IComponent* component);

// An OLE_COLOR as a colour: a value with the high bit set is a system colour whose index is the
// low byte; any other value is 0x00BBGGRR.
QColor ResolveOleColor(uint32_t color);
// The system colours by index (window 5, window text 8, highlight 13, highlight text 14,
// button face 15, button shadow 16, grey text 17, button text 18, button highlight 20,
// 3-D dark shadow 21, ...).
QColor SystemColor(int index);

// A picture object over a pixmap. Its HIMETRIC size is the pixmap's size at 96 pixels per inch
// unless given.
class PixmapPicture final : public IPicture {
public:
  explicit PixmapPicture(QPixmap pixmap, int kind = PICTYPE_BITMAP, int32_t widthHimetric = -1,
                         int32_t heightHimetric = -1);
  int PictureType() const override { return m_kind; }
  int32_t WidthHimetric() const override { return m_w; }
  int32_t HeightHimetric() const override { return m_h; }
  const void* NativeImage() const override { return &m_pixmap; }
  const QPixmap& pixmap() const { return m_pixmap; }

private:
  QPixmap m_pixmap;
  int m_kind;
  int32_t m_w;
  int32_t m_h;
};

} // namespace zb
