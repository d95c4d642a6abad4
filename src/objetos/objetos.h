// Widget toolkit: buttons, a check box, text fields and spin boxes. Widgets
// hold their geometry and state, draw themselves at once on `screen` when
// asked, answer hit tests and write themselves out as the statement that
// builds them. They never act on input and never flip the screen.
#ifndef OBJETOS_H
#define OBJETOS_H

// Every widget text: at most 19 characters and a terminating zero.
constexpr int TEXT_SIZE = 20;
// The list spin boxes hold up to this many entries.
constexpr int LIST_SIZE = 15;

// The construction statement of the latest Valor call of any widget.
extern char cadena[100];

// The empty base of the non-button widgets.
class Objetos {};

// Geometry, label and flags of a button, and its hit test.
class Xboton {
 public:
  int x, y, x2, y2;
  char label[TEXT_SIZE];
  bool value = false;  // toggle state: a new toggle button is off
  bool visible;

  Xboton(int x, int y, int width, int height, const char *label);
  Xboton(int x, int y, const char *label);  // 100 x 24
  void SetLabel(const char *text);          // replaces the label
  bool get(int px, int py) const;           // strictly inside the rectangle
  int ValorX() const;
  int ValorY() const;
  char *ValorS();             // the label field itself
  void Move(int nx, int ny);  // shifts, keeping the size
  void Visible(bool shown);   // whether Boton::Dibujar draws
};

// A push button; the caller says at each drawing whether it is pressed.
class Boton : public Xboton {
 public:
  using Xboton::Xboton;
  void Dibujar(bool pressed);  // sunk when pressed, raised otherwise
  char *Valor();
};

// A toggle button drawn from its own on/off value, visible or not.
class CBoton : public Xboton {
 public:
  using Xboton::Xboton;
  void Dibujar();  // raised when on, sunk when off
  void SetValue(bool on);
  bool GetValue() const;
  char *Valor();
};

// A 16 x 16 check box with a text right of it.
class Chequeo : public Objetos {
 public:
  int x, y, x2, y2;
  bool marked;
  char text[TEXT_SIZE];

  Chequeo(int x, int y, const char *text);  // unmarked
  Chequeo(int x, int y, const char *text, bool marked);
  void Dibujar();
  bool get(int px, int py) const;       // strictly inside the box only
  bool getTexto(int px, int py) const;  // strictly inside its text as it is drawn
  void set(bool mark);
  bool value() const;
  void Text(const char *newText);
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  void Move(int nx, int ny);  // always 16 x 16 at the new corner
};

// A framed field showing a text, an integer or a number with two decimals.
class TextoE : public Objetos {
 public:
  int x, y, x2, y2;
  char text[TEXT_SIZE];

  TextoE(int x, int y, const char *text);  // 100 x 24
  TextoE(int x, int y, int width, int height, const char *text);
  void Value(int n);    // "%d"
  void Value(float v);  // "%.2f", cut to 19 characters
  void Value(const char *newText);
  void Text(const char *newText);
  void Dibujar();
  bool get(int px, int py) const;  // the first 100 x 24 pixels, whatever the frame
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  void Move(int nx, int ny);
};

// A plain text label without frame.
class TextoS : public Objetos {
 public:
  int x, y;
  char text[TEXT_SIZE];

  TextoS(int x, int y, const char *text);
  void Dibujar();                  // in textColor
  void DibujarColor();             // in the current colour
  bool get(int px, int py) const;  // a 24 x 24 square at the corner
  void Text(const char *newText);
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  char *ValorS();
  void Move(int nx, int ny);
};

// A framed integer with an arrow column, stepped between two bounds.
class SpinBox : public Objetos {
 public:
  int x, y, x2, y2;
  int max, min, step, value;

  SpinBox(int x, int y, int width, int height, int min, int max, int step);
  SpinBox(int x, int y);  // 50 x 24, 0 to 10, step 1
  void SetValue(int n);   // stored without any check
  int GetValue() const;
  void Increm();  // one step up, then clamped at max
  void Decrem();  // one step down, then clamped at min
  void Dibujar();
  int get(int px, int py) const;  // 1 upper arrow, 2 lower arrow, 0 elsewhere
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  void Move(int nx, int ny);
};

// A spin box over up to 15 texts that its caller owns; null is empty.
class SpinBoxS : public Objetos {
 public:
  int x, y, x2, y2;
  int value;
  const char *items[LIST_SIZE];

  SpinBoxS(int x, int y, int width, int height);
  SpinBoxS(int x, int y);         // 100 x 24
  void Append(const char *item);  // into the first empty entry, if any
  void SetValue(int n);
  int GetValue() const;
  void Increm();   // to the next entry, stopping at the last
  void Decrem();   // to the previous entry, stopping at 0
  void Dibujar();  // nothing when the current entry is empty
  int get(int px, int py) const;
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  void Move(int nx, int ny);
};

// A spin box over up to 15 texts of its own; an empty text is an empty entry.
class SpinBoxD : public Objetos {
 public:
  int x, y, x2, y2;
  int value;
  char items[LIST_SIZE][TEXT_SIZE];

  SpinBoxD(int x, int y, int width, int height);
  SpinBoxD(int x, int y);         // 100 x 24
  void Append(const char *item);  // a copy, into the first empty entry
  void SetValue(int n);
  int GetValue() const;
  void Increm();
  void Decrem();
  void Dibujar();
  int get(int px, int py) const;
  char *Valor();
  int ValorX() const;
  int ValorY() const;
  void Move(int nx, int ny);
};

#endif
