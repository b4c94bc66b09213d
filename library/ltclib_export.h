/* LTCLIB_API marks what the library exports: every function of ltclib.h and
   ltclib_tools.h. The library is built with hidden visibility, so whatever does
   not carry it stays inside the shared object. */
#ifndef LTCLIB_EXPORT_H
#define LTCLIB_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define LTCLIB_API __attribute__((visibility("default")))
#else
#define LTCLIB_API
#endif

#endif /* LTCLIB_EXPORT_H */
