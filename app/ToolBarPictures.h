#pragma once
// The 48 x 48 pictures of the tool-bar pages, drawn for this program by QPainter, and the
// picture button that shows them.
//
// Every picture number belongs to one sign (what the button does: a PC, an exchange, a file, a
// telephone line, the arrow of the direction, ...) and one look of the four a picture button
// draws by its state. The table in ToolBarPictures.cpp gives each sign its four numbers in the
// order normal, pressed, focused, disabled:
//   normal    a raised light tile with the sign in colour;
//   pressed   a sunken, darker tile with the sign one pixel down and to the right;
//   focused   the raised tile with a blue ring inside its edge;
//   disabled  a flat tile with the sign in light greys.

#include <QAbstractButton>
#include <QPixmap>
#include <array>
#include <vector>

enum class ToolBarLook { Normal = 0, Pressed = 1, Focused = 2, Disabled = 3 };

// The picture of a number; a null pixmap for a number that has none.
QPixmap ToolBarPicture(int number);
// Every picture number, in the table's order.
std::vector<int> ToolBarPictureNumbers();

// A button that draws one of four pictures by its state (disabled, pressed, focused, normal,
// in this order of precedence), sized to its pictures.
class CBitmapButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit CBitmapButton(QWidget* parent = nullptr);
  // The four picture numbers in the order normal, pressed, focused, disabled.
  void LoadBitmaps(const std::array<int, 4>& numbers);
  // The look the button draws in its present state.
  ToolBarLook Look() const;
  int PictureNumber() const { return m_numbers[static_cast<int>(Look())]; }
  QSize sizeHint() const override { return {48, 48}; }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::array<int, 4> m_numbers{};
  std::array<QPixmap, 4> m_pictures;
};
