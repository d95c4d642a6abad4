// Test support: a window source as the reader cuts it, for the tests that
// edit one.
#ifndef TEST_ABIERTA_H
#define TEST_ABIERTA_H

#include <gtest/gtest.h>

#include <string>

#include "fuente.h"

// The source's pieces; a source the reader refuses fails the test and
// gives the pieces it got.
inline disenador::Fuente Abierta(const std::string &s) {
  disenador::Fuente f;
  std::string error;
  EXPECT_TRUE(disenador::Cortar(s, "ventana.cpp", f, error)) << error;
  return f;
}

#endif
