#pragma once
// Whether the SSE2 paths are compiled. Every x86-64 processor has SSE2: GCC and Clang say so with
// __SSE2__, MSVC with _M_X64 (or _M_AMD64). A build with -DDIRIDEZ_SIMD=OFF defines
// DIRIDEZ_NO_SIMD, so that the scalar code beside each SSE2 block is compiled and tested too - it is
// what runs on every other processor.
#if !defined(DIRIDEZ_NO_SIMD) && (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64))
#define DIRIDEZ_SSE2 1
#include <emmintrin.h>
#else
#define DIRIDEZ_SSE2 0
#endif
