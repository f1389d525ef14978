# The per-user installer (`make windows`): build-win/gearloom-<version>-setup.exe, made by Debian's
# makensis from gearloom.nsi around a stripped copy of gearloom.exe.
find_program(MAKENSIS makensis REQUIRED)
find_program(MINGW_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)

set(INSTALLER_STAGE "${CMAKE_BINARY_DIR}/installer")
set(INSTALLER_EXE "${INSTALLER_STAGE}/gearloom.exe")
set(INSTALLER "${CMAKE_BINARY_DIR}/gearloom-${PROJECT_VERSION}-setup.exe")
file(GLOB INSTALLER_SCRIPTS CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.nsi"
     "${CMAKE_CURRENT_LIST_DIR}/*.nsh")

add_custom_command(
  OUTPUT "${INSTALLER_EXE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${INSTALLER_STAGE}"
  COMMAND "${MINGW_STRIP}" --strip-all -o "${INSTALLER_EXE}" "$<TARGET_FILE:gearloom>"
  DEPENDS gearloom
  COMMENT "Stripping the executable for the installer"
  VERBATIM)
add_custom_command(
  OUTPUT "${INSTALLER}"
  COMMAND "${MAKENSIS}" -V2 -WX "-DVERSION=${PROJECT_VERSION}" "-DEXE=${INSTALLER_EXE}"
          "-DICON=${CMAKE_SOURCE_DIR}/icons/icon.ico"
          # The identifier of the shell's configuration, which the executable claims as its own.
          "-DAPP_ID=com.gearloom.windows" "-DOUTFILE=${INSTALLER}"
          "${CMAKE_CURRENT_LIST_DIR}/gearloom.nsi"
  DEPENDS "${INSTALLER_EXE}" ${INSTALLER_SCRIPTS} "${CMAKE_SOURCE_DIR}/icons/icon.ico"
  COMMENT "Building the installer with makensis"
  VERBATIM)
add_custom_target(installer ALL DEPENDS "${INSTALLER}")
