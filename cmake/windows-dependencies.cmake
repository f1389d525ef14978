# The libraries of the Windows build. Debian has no MinGW builds of them, so: brotli compiled from
# the source of Debian's package (scripts/fetch-brotli-source.sh), nlohmann/json used header-only
# from the build machine, GoogleTest compiled from Debian's googletest sources.
enable_language(C)
enable_language(RC)
find_package(Threads REQUIRED)

set(BROTLI_SOURCE_DIR "${CMAKE_SOURCE_DIR}/.deps/brotli" CACHE PATH "Unpacked brotli source")
if(NOT EXISTS "${BROTLI_SOURCE_DIR}/c/include/brotli/decode.h")
  message(FATAL_ERROR "No brotli source in ${BROTLI_SOURCE_DIR}: run scripts/fetch-brotli-source.sh")
endif()
foreach(part IN ITEMS common dec enc)
  file(GLOB sources CONFIGURE_DEPENDS "${BROTLI_SOURCE_DIR}/c/${part}/*.c")
  add_library(brotli_${part} STATIC ${sources})
  target_include_directories(brotli_${part} PUBLIC "${BROTLI_SOURCE_DIR}/c/include")
  if(NOT part STREQUAL "common")
    target_link_libraries(brotli_${part} PUBLIC brotli_common)
  endif()
endforeach()
set(BROTLI_DECODER brotli_dec)
set(BROTLI_ENCODER brotli_enc)

# Only the json headers: the build machine's include folder as a whole would shadow MinGW's.
set(JSON_INCLUDE_DIR "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${JSON_INCLUDE_DIR}")
file(CREATE_LINK /usr/include/nlohmann "${JSON_INCLUDE_DIR}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES "${JSON_INCLUDE_DIR}")

add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
