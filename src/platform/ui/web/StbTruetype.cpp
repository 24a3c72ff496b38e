// The desktop links Debian's compiled stb; the browser build compiles the font rasteriser here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
