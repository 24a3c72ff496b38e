// The desktop links Debian's compiled stb; the browser build compiles the PNG writer here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
