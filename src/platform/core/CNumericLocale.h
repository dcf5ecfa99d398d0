#pragma once

namespace karvo {

// Qt's application object gives the C library the user's locale (setlocale(LC_ALL, "")). Under
// pt_BR the C library, and every library that formats or reads numbers through it (the spreadsheet
// writer, the embedded database engine), would then write 0,7 for 0.7 in files whose readers want a
// dot. This puts the C library's number format back to "C" and leaves its other categories (text
// encoding, collation) the user's; numbers on screen go through QLocale, which it does not touch.
// Called right after the application object is made, before the program starts threads of its own
// or opens a database: by the program, its tools and the tests' main, so that the tests see what
// the users see.
void useCNumericLocale();

}  // namespace karvo
