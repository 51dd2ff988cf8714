// Force-included by the build on GCC 12 only (see CMakeLists.txt).
//
// Its libstdc++ std::string code (char_traits::copy, reached through _M_replace from assignments
// of short literals and from operator+ on a temporary string) makes the middle end report
// -Wrestrict overlaps of "9223372036854775810 or more bytes" that cannot happen: a known false
// report of that release series (GCC bug 105329) that later releases no longer make. Whether a
// warning is reported depends on the diagnostic state at its location, so turning the warning off
// around the first inclusion of <string> silences it for the standard library's string code alone;
// -Wrestrict still reports overlaps in the project's own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include <string>
#pragma GCC diagnostic pop
