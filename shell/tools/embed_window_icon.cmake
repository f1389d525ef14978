# Writes the window icon's raw pixels into a C++ source as the kWindowIcon table.
# Usage: cmake -DICON=<icons/window-16.rgba> -DOUTPUT=<file.cpp> -P embed_window_icon.cmake
set(expected_bytes 1024)  # 16 x 16 pixels, R G B A
file(SIZE "${ICON}" size)
if(NOT size EQUAL expected_bytes)
  message(FATAL_ERROR "${ICON} holds ${size} bytes, not ${expected_bytes}")
endif()
file(READ "${ICON}" hex HEX)
# One line per four pixels (sixteen bytes, 32 hex digits).
set(pixels "")
foreach(offset RANGE 0 2047 32)
  string(SUBSTRING "${hex}" ${offset} 32 line)
  string(REGEX REPLACE "(..)" "0x\\1, " line "${line}")
  string(STRIP "${line}" line)
  string(APPEND pixels "    ${line}\n")
endforeach()

set(source "// Generated from icons/window-16.rgba by embed_window_icon.cmake.\n")
string(APPEND source "#include \"config/window_icon.h\"\n\nnamespace gearloom {\n\n")
string(APPEND source "const WindowIcon kWindowIcon{{{\n${pixels}}}};\n\n}  // namespace gearloom\n")
file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
