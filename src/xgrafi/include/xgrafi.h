// Graphics layer: the display surface, the assets, text output, the current
// drawing colour and the raster primitives. Every operation reads `screen`
// when it runs, so after the video mode is set again drawing follows it.
// Nothing here flips the screen: a window calls SDL_Flip(screen) once its
// frame is drawn. Coordinates are pixels from the window's top left corner.
#if !defined(__cplusplus)
#error "xgrafi.h is a C++ header (C++ names, overloads): include it from C++, build with c++"
#elif !defined(XGRAFI_H)
#define XGRAFI_H

#include <SDL.h>
#include <SDL_ttf.h>

// The display surface, set by init; it belongs to SDL, never free it.
extern SDL_Surface *screen;
// The pictures load_files loaded, or null; clean_up frees them.
extern SDL_Surface *background;  // the first picture, such as a window's background
extern SDL_Surface *dots;        // the second, optional picture
// The fonts load_files opened from one file, or null before it.
extern TTF_Font *font;   // SIZEfont points: every widget text
extern TTF_Font *font1;  // SIZEfont1 points: small print, such as labels
extern TTF_Font *font2;  // SIZEfont2 points: the clock's readouts
// The three sizes in points, 20, 10 and 40 at start; load_files reads them,
// so a change counts from the next load on.
extern int SIZEfont;
extern int SIZEfont1;
extern int SIZEfont2;
// The window's size: 800 x 600 until init sets the size of the window it opens.
extern int SCREEN_WIDTH;
extern int SCREEN_HEIGHT;
// The bits per pixel init asks of the video mode: 32.
extern int SCREEN_BPP;
// The widgets' text colour, dark grey (25, 25, 25); the toolkit never changes it.
extern SDL_Color textColor;
// The current drawing colour of plot, line, box, bar and of the PrintTexto
// calls without a colour; dark green (0, 100, 0) at start, set by setcolor.
extern SDL_Color ColorDefault;

// Names the window before init opens it: title is the caption that window
// managers show, also as the icon's name; icon points to size bytes of a
// picture file in any format SDL_image reads, which becomes the window's
// icon. Both are kept, not copied, so they must outlive init. A null title
// or icon leaves that part out; an icon that does not decode leaves the
// window without one, and no error is given. Call it before init: SDL 1.2
// takes an icon only before it first sets the video mode.
void Presentacion(const char *title, const void *icon, int size);
// The pictures (picture files' bytes) of the icon in every size it comes
// in, for task bars that read _NET_WM_ICON; kept, not copied.
void Iconos(const void *const pictures[], const int sizes[], int count);
// Starts SDL (every subsystem; then only its video stays up), opens a window
// of width x height pixels at SCREEN_BPP bits (SCREEN_WIDTH and SCREEN_HEIGHT
// take the size; the window itself is enlarged as the desktop's scale asks,
// see PonerVentana), prints the line
// "Profundidad bit=B  byte=Y" with its depth, and starts the font engine.
// Returns 1 on success, 0 on failure: SDL did not start, the video mode was
// refused (SDL_GetError says why), the font engine did not start (printed as
// "TTF_Init: reason"), or SDL found only a driver that shows nothing on a
// desktop (aalib, caca, offscreen, dummy) without SDL_VIDEODRIVER naming it;
// then SDL is shut down again and "No hay pantalla que abrir (SDL: driver)"
// is printed.
int init(int width, int height);
// Sets the video mode of the window's size, enlarged as the desktop's scale
// asks as far as the window still fits the desktop, and points `screen` at
// the 1x surface to draw on; that surface, or null when SDL refused the
// mode. On X, an X error about a window that is not the program's (a window
// manager's frame that has gone) is noted on standard error once and no
// longer ends the program; one about its own window still does.
SDL_Surface *PonerVentana();
// Shows the surface: `screen` enlarged to the window when the scale needs
// it, any other surface as SDL_Flip does. 0, or -1 when SDL failed.
int Volcar(SDL_Surface *surface);
// Every window's flip of `screen` goes through the layer, which shows it at
// the window's scale.
#define SDL_Flip(surface) Volcar(surface)
// Loads the picture file picture into background and second into dots (see
// load_image), then opens fontFile at SIZEfont, SIZEfont1 and SIZEfont2
// points into font, font1 and font2. A null path skips its step. A file that
// is not a regular one (a named pipe, a folder, a device) is not read and
// fails as a missing one does, without waiting. A relative
// font path that does not open from the working directory falls back to the
// font the library was built with, so a window needs no font of its own.
// Returns 1 when every step asked for succeeded, else 0 at the first one
// that failed, which prints its line ("Error al cargar PATH", "Error
// cargando Font", "Error cargando Font1", "Error cargando Font2"); what the
// steps before it loaded stays loaded.
int load_files(const char *picture, const char *second, const char *fontFile);
// Loads a picture file of any format SDL_image reads, in the display's pixel
// format, with exactly cyan (0, 255, 255) as its transparent colour. Needs
// the window open (init). Returns a new surface, which the caller frees with
// SDL_FreeSurface, or null: a file that does not load prints "Error al
// cargar PATH", a picture that cannot be converted prints nothing.
SDL_Surface *load_image(const char *path);
// Frees background and dots and shuts SDL down, which closes the window: a
// program's last call. The pointers keep their old values and must not be
// used after it; the fonts stay open until the process ends.
void clean_up();
// Which keys are down on the display now, a bit for each scancode (the bit
// of scancode k is bit k % 8 of abajo[k / 8]). Returns 1 when the display
// told, else 0 with every bit clear (no X display, or before init).
int TeclasAbajo(unsigned char abajo[32]);
// Blits all of source onto destination with its top left corner at (x, y),
// clipped to destination; x and y are kept in 16 bits, as SDL keeps them. A
// null source or destination draws nothing.
void apply_surface(int x, int y, SDL_Surface *source, SDL_Surface *destination);
// As apply_surface, for the part clip of source (all of it when clip is null).
void apply_surfaceB(int x, int y, SDL_Surface *source, SDL_Surface *destination, SDL_Rect *clip);
// Renders text on screen with its top left corner at (x, y), unsmoothed,
// through the three-argument form below; text is drawn as it is, a newline
// included. An empty text, or one the font cannot render, draws nothing.
void PrintTexto(int x, int y, const char *text);  // in the current colour, with font
// In the current colour, with the font withFont, which must be open.
void PrintTexto(int x, int y, const char *text, TTF_Font *withFont);
// In color, with the font withFont, which must be open: the one way text
// reaches the screen.
void PrintTexto(int x, int y, const char *text, TTF_Font *withFont, SDL_Color color);
// Sets the current drawing colour ColorDefault to red, green and blue, 0 to
// 255 each; its spare fourth byte keeps its value.
void setcolor(Uint8 red, Uint8 green, Uint8 blue);

// The raster primitives draw on screen and never flip it. Any coordinates are
// safe: what falls off the surface is left out, and with no screen (before
// init) they draw nothing.

// Writes one pixel of the given colour at (x, y), in the screen's pixel
// format of 8 to 32 bits, locking the surface when it must be locked.
void putpixel(int x, int y, SDL_Color color);
// Writes the pixel at (x, y) in the current colour.
void plot(int x, int y);
// A line from (x1, y1) to (x2, y2), both ends drawn, in the current colour.
// A first end point left of or above the surface is moved onto its edge, so
// the line is shifted there, not clipped.
void line(int x1, int y1, int x2, int y2);
// The outline of the rectangle between two opposite corners, both included,
// in the current colour; negative corners are taken as 0.
void box(int x1, int y1, int x2, int y2);
// The rectangle between two opposite corners filled in the current colour,
// its bottom row left out (a box on the same corners draws it); the corners
// are first brought onto the surface.
void bar(int x1, int y1, int x2, int y2);

#endif
