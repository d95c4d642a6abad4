// The overflow rule the toolkit's widgets and the clock's hands share: ints
// are added and subtracted as Amplio, where no sum or difference of two ints
// overflows. What is only compared stays exact there (a hit area past INT_MAX
// still ends past it); what is kept as an int, a rectangle's edge or a point
// to draw at, wraps modulo 2^32 (Envolver), so that a rectangle keeps its
// width and height wherever it is moved. Inline, so that a program built
// against the installed toolkit needs nothing of its library for it.
#ifndef COMPARTIDO_ENVOLTURA_H
#define COMPARTIDO_ENVOLTURA_H

#include <cstdint>

namespace objetos {

using Amplio = std::int64_t;
// The int that v is modulo 2^32.
inline int Envolver(Amplio v) { return static_cast<int>(static_cast<std::uint32_t>(v)); }
// a + b and a - b, wrapped.
inline int suma(int a, int b) { return Envolver(Amplio{a} + b); }
inline int resta(int a, int b) { return Envolver(Amplio{a} - b); }

}  // namespace objetos

#endif
