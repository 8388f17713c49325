# The browser build (SORVO_PLATFORM=browser) under emscripten's toolchain.

# The web preset builds MinSizeRel (-Os): smaller downloads, and clang 14 crashes splitting some
# coroutines (a co_await in each branch of an if inside a loop) at -O2 and -O3.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  message(WARNING "clang 14 may crash on coroutines at -O2/-O3; the web preset uses MinSizeRel")
endif()

# Content errors are exceptions; emscripten ignores them unless asked, at compile and at link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# nlohmann's JSON is header-only: the host's copy serves, without putting the host's other headers
# on the include path.
set(SORVO_HOST_JSON_INCLUDE /usr/include CACHE PATH "Folder that holds the host's nlohmann/json.hpp")
if(NOT EXISTS ${SORVO_HOST_JSON_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "${SORVO_HOST_JSON_INCLUDE}/nlohmann/json.hpp is missing: install the Debian package "
                      "nlohmann-json3-dev (scripts/setup.sh does) or set SORVO_HOST_JSON_INCLUDE")
endif()
file(COPY ${SORVO_HOST_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-include)

# The content is baked by the host's tools: a desktop build of at least sorvo-bake and sorvo-synth.
set(SORVO_HOST_BUILD "" CACHE PATH "A desktop build folder holding tools/bake/sorvo-bake and tools/synth/sorvo-synth")
foreach(tool bake synth)
  set(tool_path ${SORVO_HOST_BUILD}/tools/${tool}/sorvo-${tool})
  if(NOT EXISTS ${tool_path})
    message(FATAL_ERROR "${tool_path} is missing: build the desktop tools first "
                        "(scripts/web.sh does) and set SORVO_HOST_BUILD")
  endif()
  add_executable(sorvo-${tool} IMPORTED GLOBAL)
  set_target_properties(sorvo-${tool} PROPERTIES IMPORTED_LOCATION ${tool_path})
endforeach()

# Opaque backgrounds as JPEG: the largest part of what loads before the first frame. No smaller
# copies for small screens: the page downloads every file before it starts.
set(SORVO_BAKE_SPRITE_OPTIONS --opaque-jpeg 75 --detail-tiers 0)

# clang 14 warns that it will drop std::experimental's coroutines, which libc++ 13 alone offers
# (engine/core/coroutine.h picks them).
target_compile_options(sorvo_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
# A forward "class" for a "struct" only matters to the Microsoft ABI; g++ does not warn about it.
target_compile_options(sorvo_warnings INTERFACE -Wno-mismatched-tags)
