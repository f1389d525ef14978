# Writes the page scripts into a C++ source as raw string literals.
# Usage: cmake -DPAGE_DIR=<shell/page> -DOUTPUT=<file.cpp> -P embed_page_scripts.cmake
set(scripts
  kBridge bridge.js
  kBridgeRelay bridge-relay.js
  kAlert alert.js
  kContextMenu context-menu.js
  kLinkOpening link-opening.js)

set(source "// Generated from shell/page by embed_page_scripts.cmake.\n")
string(APPEND source "#include \"page_scripts.h\"\n\nnamespace gearloom::page_scripts {\n")
list(LENGTH scripts count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR file_index "${index} + 1")
  list(GET scripts ${index} symbol)
  list(GET scripts ${file_index} file)
  file(READ "${PAGE_DIR}/${file}" content)
  if(content MATCHES "\\)gearloom_page\"")
    message(FATAL_ERROR "${file} contains the raw string delimiter")
  endif()
  string(APPEND source "const std::string_view ${symbol} = R\"gearloom_page(${content})gearloom_page\";\n")
endforeach()
string(APPEND source "}  // namespace gearloom::page_scripts\n")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
