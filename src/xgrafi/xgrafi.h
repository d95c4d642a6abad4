// Graphics layer: the display surface, the assets, text output, the current
// drawing colour and the raster primitives. Every operation reads `screen`
// when it runs, so after the video mode is set again drawing follows it.
#ifndef XGRAFI_H
#define XGRAFI_H

#include <SDL.h>
#include <SDL_ttf.h>

extern SDL_Surface *screen;      // display surface; belongs to SDL
extern SDL_Surface *background;  // background picture, released by clean_up
extern SDL_Surface *dots;        // optional second picture, released by clean_up
extern TTF_Font *font;           // SIZEfont points: every widget text
extern TTF_Font *font1;          // SIZEfont1 points: small print, such as labels
extern TTF_Font *font2;          // SIZEfont2 points: the clock's readouts
extern int SIZEfont;
extern int SIZEfont1;
extern int SIZEfont2;
extern int SCREEN_WIDTH;  // size of the open window once init has run
extern int SCREEN_HEIGHT;
extern int SCREEN_BPP;          // bits per pixel asked of every video mode
extern SDL_Color textColor;     // the widgets' text colour, never changed
extern SDL_Color ColorDefault;  // the current drawing colour

// The title and the icon (the bytes of a picture file) that init gives the
// window; both are kept, not copied. Without it the window has neither.
void Presentacion(const char *title, const void *icon, int size);
// The pictures (picture files' bytes) of the icon in every size it comes
// in, for task bars that read _NET_WM_ICON; kept, not copied.
void Iconos(const void *const pictures[], const int sizes[], int count);
// Starts SDL, opens the window and the font engine; 1 on success, 0 on failure,
// also when SDL found only a driver that shows nothing and was not asked for it.
int init(int width, int height);
// Sets the video mode of the window's size, enlarged as the desktop's scale
// asks, and points `screen` at the 1x surface to draw on; that surface, or
// null when SDL refused the mode.
SDL_Surface *PonerVentana();
// Shows the surface: `screen` enlarged to the window when the scale needs
// it, any other surface as SDL_Flip does. 0, or -1 when SDL failed.
int Volcar(SDL_Surface *surface);
// Every window's flip of `screen` goes through the layer, which shows it at
// the window's scale.
#define SDL_Flip(surface) Volcar(surface)
// Loads the pictures and the three fonts; a null path skips its step. 1 or 0.
int load_files(const char *picture, const char *second, const char *fontFile);
// A new surface in the display format with the cyan colour key, or null.
SDL_Surface *load_image(const char *path);
// Releases the pictures and shuts SDL down.
void clean_up();
// Blits all of source onto destination with its corner at (x, y).
void apply_surface(int x, int y, SDL_Surface *source, SDL_Surface *destination);
// Blits the clip part of source onto destination with its corner at (x, y).
void apply_surfaceB(int x, int y, SDL_Surface *source, SDL_Surface *destination, SDL_Rect *clip);
// Renders text in the current colour with `font` at (x, y).
void PrintTexto(int x, int y, const char *text);
// Renders text in the current colour with the given font at (x, y).
void PrintTexto(int x, int y, const char *text, TTF_Font *withFont);
// Renders text in the given font and colour at (x, y): the one way text
// reaches the screen.
void PrintTexto(int x, int y, const char *text, TTF_Font *withFont, SDL_Color color);
// Sets the current drawing colour; the spare fourth byte keeps its value.
void setcolor(Uint8 red, Uint8 green, Uint8 blue);

// Writes one pixel of the given colour; pixels off the surface are skipped.
void putpixel(int x, int y, SDL_Color color);
// Writes one pixel in the current colour.
void plot(int x, int y);
// A line from the first end point to the second in the current colour.
void line(int x1, int y1, int x2, int y2);
// The outline of the rectangle between two opposite corners.
void box(int x1, int y1, int x2, int y2);
// A filled rectangle between two opposite corners, its bottom row left out.
void bar(int x1, int y1, int x2, int y2);

#endif
