#pragma once

// When a unity build includes a .cpp file into one of its batches, GCC takes each
// coroutine's frame there for a class of a header and warns (-Wsubobject-linkage) that
// it keeps a local whose type has no linkage or internal linkage: a lambda, a type of
// the file's anonymous namespace. The frame is no class any other file can see, so the
// warning says nothing; a file with such coroutines puts its code between these two.
#if defined(__GNUC__) && !defined(__clang__)
#define TREV_COROUTINE_FRAMES_BEGIN                                                                \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wsubobject-linkage\"")
#define TREV_COROUTINE_FRAMES_END _Pragma("GCC diagnostic pop")
#else
#define TREV_COROUTINE_FRAMES_BEGIN
#define TREV_COROUTINE_FRAMES_END
#endif
