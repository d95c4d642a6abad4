// Widget toolkit: buttons, a check box, text fields and spin boxes. Widgets
// hold their geometry and state, draw themselves at once on `screen` when
// asked, answer hit tests and write themselves out as the statement that
// builds them. They never act on input and never flip the screen: the
// window's routines decide what a press or a key does, and flip once the
// frame is drawn. A widget draws with `font`, so load_files must have opened
// it first. Every hit test is strict: a point on an edge is outside.
#ifndef OBJETOS_H
#define OBJETOS_H

// Every widget text: at most 19 characters and a terminating zero. A longer
// text given to any call is cut to its first 19 bytes; none may be null.
constexpr int TEXT_SIZE = 20;
// The list spin boxes hold up to this many entries.
constexpr int LIST_SIZE = 15;

// The construction statement of the latest Valor call of any widget: every
// Valor writes into it and returns it, so the text changes at the next call.
extern char cadena[100];

// The empty base of the non-button widgets.
class Objetos {};

// Geometry, label and flags of a button, and its hit test; Boton and CBoton
// draw it.
class Xboton {
 public:
  // The rectangle: (x, y) its top left corner, (x2, y2) its right and
  // bottom edges, x + width and y + height.
  int x, y, x2, y2;
  // The label, centred when drawn.
  char label[TEXT_SIZE];
  // The flags.
  bool value = false;  // toggle state: a new toggle button is off
  bool visible;        // whether Boton::Dibujar draws; true at first

  // A button with its corner at (x, y), of the given size in pixels, with the
  // label (cut to 19 characters).
  Xboton(int x, int y, int width, int height, const char *label);
  Xboton(int x, int y, const char *label);  // 100 x 24
  // Replaces the label with text, cut to 19 characters.
  void SetLabel(const char *text);
  // Whether (px, py) lies strictly inside the rectangle.
  bool get(int px, int py) const;
  // The corner's x and y.
  int ValorX() const;
  int ValorY() const;
  // The label field itself, which the caller may edit in place.
  char *ValorS();
  // Moves the corner to (nx, ny), keeping the size.
  void Move(int nx, int ny);
  // Whether Boton::Dibujar draws the button from now on.
  void Visible(bool shown);
};

// A push button; the caller says at each drawing whether it is pressed.
class Boton : public Xboton {
 public:
  using Xboton::Xboton;
  // Draws the button with its bevel, sunk when pressed and raised otherwise,
  // and its label; nothing when it is not visible.
  void Dibujar(bool pressed);
  // Its statement, such as new Boton(100,140,100,24,(char*)"EXIT"); in cadena.
  char *Valor();
};

// A toggle button drawn from its own on/off value, visible or not.
class CBoton : public Xboton {
 public:
  using Xboton::Xboton;
  // Draws the button raised when on and sunk when off, with its label.
  void Dibujar();
  // Sets and reads the on/off value; the caller flips it on a press.
  void SetValue(bool on);
  bool GetValue() const;
  // Its statement, new CBoton(x,y,w,h,(char*)"label"); in cadena.
  char *Valor();
};

// A 16 x 16 check box with a text right of it.
class Chequeo : public Objetos {
 public:
  // The box: (x, y) its corner, (x2, y2) = (x + 16, y + 16).
  int x, y, x2, y2;
  // Whether the box is marked, drawn as a red square inside it.
  bool marked;
  // The text, drawn 4 pixels right of the box, level with its top.
  char text[TEXT_SIZE];

  // A box with its corner at (x, y) and the text (cut to 19 characters),
  // unmarked or as marked says.
  Chequeo(int x, int y, const char *text);  // unmarked
  Chequeo(int x, int y, const char *text, bool marked);
  // Draws the grey box, its mark when marked, and its text.
  void Dibujar();
  // Whether (px, py) lies strictly inside the box; its text is not part of it.
  bool get(int px, int py) const;
  // Whether (px, py) lies strictly inside the text as `font` draws it; false
  // when the font is not open or cannot measure the text.
  bool getTexto(int px, int py) const;
  // Marks or clears the box, and reads the mark.
  void set(bool mark);
  bool value() const;
  // Replaces the text, cut to 19 characters.
  void Text(const char *newText);
  // Its statement, new Chequeo(x,y,(char*)"text"); in cadena, which builds
  // an unmarked box whatever the mark.
  char *Valor();
  // The corner's x and y, and the text field itself.
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  // Moves the box's corner to (nx, ny).
  void Move(int nx, int ny);  // always 16 x 16 at the new corner
};

// A framed field showing a text, an integer or a number with two decimals.
class TextoE : public Objetos {
 public:
  // The frame: (x, y) its corner, (x2, y2) its right and bottom edges.
  int x, y, x2, y2;
  // The text shown, 2 pixels in from the frame's corner.
  char text[TEXT_SIZE];

  // A field with its corner at (x, y), 100 x 24 or of the given size, with
  // the text (cut to 19 characters).
  TextoE(int x, int y, const char *text);  // 100 x 24
  TextoE(int x, int y, int width, int height, const char *text);
  // Replaces the text with n as "%d", with v as "%.2f" (cut to 19
  // characters), or with newText; Text does what the last one does.
  void Value(int n);
  void Value(float v);
  void Value(const char *newText);
  void Text(const char *newText);
  // Draws the blue frame and the text.
  void Dibujar();
  // Whether (px, py) lies strictly inside the first 100 x 24 pixels from the
  // corner, whatever the frame's size.
  bool get(int px, int py) const;
  // Its statement, new TextoE(x,y,(char*)"text"); in cadena.
  char *Valor();
  // The corner's x and y, and the text field itself.
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  // Moves the corner to (nx, ny), keeping the size.
  void Move(int nx, int ny);
};

// A plain text label without frame.
class TextoS : public Objetos {
 public:
  // The text's top left corner, and the text.
  int x, y;
  char text[TEXT_SIZE];

  // A label at (x, y) with the text, cut to 19 characters.
  TextoS(int x, int y, const char *text);
  // Draws the text at its corner.
  void Dibujar();       // in textColor
  void DibujarColor();  // in the current colour (setcolor)
  // Whether (px, py) lies strictly inside the 24 x 24 square at the corner,
  // however long the text.
  bool get(int px, int py) const;
  // Replaces the text, cut to 19 characters.
  void Text(const char *newText);
  // Its statement, new TextoS(x,y,(char*)"text"); in cadena.
  char *Valor();
  // The corner's x and y, and the text field itself.
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  // Moves the text's corner to (nx, ny).
  void Move(int nx, int ny);
};

// A framed integer with an arrow column, stepped between two bounds.
class SpinBox : public Objetos {
 public:
  // The frame: (x, y) its corner, (x2, y2) its right and bottom edges.
  int x, y, x2, y2;
  // The bounds, the step and the value shown; the value starts at min.
  int max, min, step, value;

  // A spin box with its corner at (x, y), of the given size, stepping by
  // step between min and max.
  SpinBox(int x, int y, int width, int height, int min, int max, int step);
  SpinBox(int x, int y);  // 50 x 24, 0 to 10, step 1
  // Sets the value, stored without any check against the bounds; reads it.
  void SetValue(int n);
  int GetValue() const;
  // One step up, then clamped at max; one step down, then clamped at min. A
  // step past the int range stops at its end.
  void Increm();
  void Decrem();
  // Draws the frame, the arrow column on its left and the value.
  void Dibujar();
  // Which arrow lies at (px, py), strictly inside the 20 pixels wide column:
  // 1 the upper half, 2 the lower half, 0 elsewhere (the number included).
  int get(int px, int py) const;
  // Its statement in cadena: new SpinBox(x,y,50,24,0,100,1); whatever its own
  // size, bounds and step.
  char *Valor();
  // The corner's x and y.
  int ValorX() const;
  int ValorY() const;
  // Moves the corner to (nx, ny), keeping the size.
  void Move(int nx, int ny);
};

// A spin box over up to 15 texts that its caller owns; null is empty.
class SpinBoxS : public Objetos {
 public:
  // The frame: (x, y) its corner, (x2, y2) its right and bottom edges.
  int x, y, x2, y2;
  // The index of the entry shown, 0 at first.
  int value;
  // The entries: the list is the leading run that is not null. The texts are
  // the caller's and must outlive the widget.
  const char *items[LIST_SIZE];

  // An empty list with its corner at (x, y), of the given size.
  SpinBoxS(int x, int y, int width, int height);
  SpinBoxS(int x, int y);  // 100 x 24
  // Keeps the pointer item in the first empty entry; a full list ignores it.
  void Append(const char *item);
  // Sets the index shown, unchecked; reads it.
  void SetValue(int n);
  int GetValue() const;
  // Steps through the list.
  void Increm();  // to the next entry, stopping at the last
  void Decrem();  // to the previous entry, stopping at 0
  // Draws the frame, the arrow column and the first 19 characters of the
  // entry shown; nothing at all when value names no entry or an empty one.
  void Dibujar();
  // Which arrow lies at (px, py): 1 upper, 2 lower, 0 elsewhere, as SpinBox.
  int get(int px, int py) const;
  // Its statement, new SpinBoxS(x,y,70,24); in cadena, whatever its size.
  char *Valor();
  // The corner's x and y.
  int ValorX() const;
  int ValorY() const;
  // Moves the corner to (nx, ny), keeping the size.
  void Move(int nx, int ny);
};

// A spin box over up to 15 texts of its own; an empty text is an empty entry.
class SpinBoxD : public Objetos {
 public:
  // The frame: (x, y) its corner, (x2, y2) its right and bottom edges.
  int x, y, x2, y2;
  // The index of the entry shown, 0 at first.
  int value;
  // The entries, copies of the texts appended: the list is the leading run
  // that is not empty.
  char items[LIST_SIZE][TEXT_SIZE];

  // An empty list with its corner at (x, y), of the given size.
  SpinBoxD(int x, int y, int width, int height);
  SpinBoxD(int x, int y);  // 100 x 24
  // Copies item (cut to 19 characters) into the first empty entry; a full
  // list ignores it.
  void Append(const char *item);
  // Sets the index shown, unchecked; reads it.
  void SetValue(int n);
  int GetValue() const;
  // Steps through the list.
  void Increm();  // to the next entry, stopping at the last
  void Decrem();  // to the previous entry, stopping at 0
  // Draws the frame, the arrow column and the entry shown; nothing at all
  // when value names no entry or an empty one.
  void Dibujar();
  // Which arrow lies at (px, py): 1 upper, 2 lower, 0 elsewhere, as SpinBox.
  int get(int px, int py) const;
  // Its statement, new SpinBoxD(x,y,70,24); in cadena, whatever its size.
  char *Valor();
  // The corner's x and y.
  int ValorX() const;
  int ValorY() const;
  // Moves the corner to (nx, ny), keeping the size.
  void Move(int nx, int ny);
};

#endif
