// Writing a window source into its file.
#ifndef ARCHIVO_H
#define ARCHIVO_H

#include <string>

// Puts `texto` in FILE: it is written whole beside FILE first, then takes
// FILE's place, so that a write that fails half-way (a full disk, a size
// limit) leaves FILE as it was. A link named FILE stays a link to the file it
// names, and a file that was there keeps its permissions. On failure the
// message names FILE and the reason.
bool EscribirArchivo(const std::string &archivo, const std::string &texto, std::string &error);

#endif
