# The browser build (Emscripten): the same libraries as the desktop build, under the target
# names the desktop build's find_package calls give, so every module links as it does there.
# scripts/web-deps builds zlib, libpng, libjpeg-turbo, SQLite and Bullet from Debian's source
# packages into CARPARK_WEB_DEPS; the window, input and sound come from the browser.
set(CARPARK_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Libraries built by scripts/web-deps")
set(dep "${CARPARK_WEB_DEPS}")

# Threads: background scene loads, picture decoding and the remote fetch run on workers, as on
# the desktop; the page is served cross-origin isolated so shared memory is allowed.
# Tail calls: the routines' coroutines hand over to each other with symmetric transfer.
set(CARPARK_WEB_FLAGS -pthread -fexceptions -mtail-call)
add_compile_options(${CARPARK_WEB_FLAGS} -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/core/web-compat")
include_directories(SYSTEM "${dep}/include" "${dep}/include/stb")
add_link_options(${CARPARK_WEB_FLAGS})

function(carpark_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS" ${ARGN})
  if(A_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${A_INCLUDE})
  endif()
  if(A_LIBS)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED)
set(TINYGLTF_INCLUDE_DIR "${dep}/include")
carpark_web_library(SQLite::SQLite3 INCLUDE "${dep}/include" LIBS "${dep}/lib/libsqlite3.a")
carpark_web_library(ZLIB::ZLIB INCLUDE "${dep}/include" LIBS "${dep}/lib/libz.a")
carpark_web_library(PNG::PNG INCLUDE "${dep}/include" LIBS "${dep}/lib/libpng16.a" "${dep}/lib/libz.a")
carpark_web_library(JPEG::JPEG INCLUDE "${dep}/include" LIBS "${dep}/lib/libjpeg.a")
carpark_web_library(carpark_bullet INCLUDE "${dep}/include/bullet"
                    LIBS "${dep}/lib/libBulletDynamics.a" "${dep}/lib/libBulletCollision.a"
                         "${dep}/lib/libLinearMath.a")
# Header-only on Debian; stb's code is compiled into the web module itself (WebStb.cpp).
# (Copied into the prefix: the system include folder itself holds the desktop's C library.)
carpark_web_library(nlohmann_json::nlohmann_json INCLUDE "${dep}/include")
carpark_web_library(PkgConfig::STB INCLUDE "${dep}/include")
# The browser's own OpenAL; no SDL and no HTTP client library: the web backends replace them.
carpark_web_library(OpenAL::OpenAL LIBS openal)
carpark_web_library(SDL2::SDL2)
carpark_web_library(PkgConfig::HTTPLIB)

# Sources that talk to SDL or the HTTP library; the files under src/platform/web take their
# place. Paths relative to src/.
set(CARPARK_DESKTOP_ONLY
    platform/app/Window.cpp
    platform/input/SdlInputBackend.cpp
    platform/storage/PrefsCommand.cpp
    platform/remote/HttpTransport.cpp
    platform/input/SdlLibrary.cpp
    platform/core/SharedLibrary.cpp)

# The page's executable: WebGL 2 only, the page's OpenAL, fetch for remote values, and the save
# folder kept in IndexedDB (mounted and synced by the page, see web/index.html). The assets
# and the two fonts the UI draws with are packed into the file system at the paths the desktop
# build reads them from.
set(CARPARK_WEB_LINK
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sFETCH=1 -lidbfs.js -lopenal
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=4194304
    -sPTHREAD_POOL_SIZE=4 -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
    -sEXPORTED_RUNTIME_METHODS=FS,callMain,IDBFS,ccall,UTF8ToString
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sINVOKE_RUN=0
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "--preload-file=/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf@/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf")
