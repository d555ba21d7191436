#pragma once

// Marks a routine whose loops run on whole arrays: it is built for the plain x86-64 vector unit
// (two doubles at a time) and for AVX2 and AVX-512 (four or eight), and the program picks the
// widest the processor has when it starts. The binaries still run on any x86-64. The numbers
// stay the same on every processor because nothing fuses a multiply and an add (the build
// turns that off everywhere).
#if defined(__x86_64__) && defined(__GNUC__)
#define RT_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define RT_VECTOR_CLONES
#endif
