# The Debian package (`make package`): CPack's DEB generator over the install rules, so the package
# holds exactly what `cmake --install` installs. CPack strips the executable, computes Depends with
# dpkg-shlibdeps and writes md5sums; the files Debian expects beside them are added here.
find_program(GZIP gzip REQUIRED)
set(DEBIAN_DOC "${CMAKE_BINARY_DIR}/debian-doc")
file(MAKE_DIRECTORY "${DEBIAN_DOC}")
# Compressed reproducibly (-n: no name or time stamp), as Debian's policy asks.
foreach(document IN ITEMS changelog gearloom.1)
  add_custom_command(
    OUTPUT "${DEBIAN_DOC}/${document}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_LIST_DIR}/${document}" "${DEBIAN_DOC}"
    COMMAND "${GZIP}" -9nf "${DEBIAN_DOC}/${document}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${document}"
    VERBATIM)
endforeach()
add_custom_target(debian-doc ALL DEPENDS "${DEBIAN_DOC}/changelog.gz" "${DEBIAN_DOC}/gearloom.1.gz")
install(FILES "${DEBIAN_DOC}/changelog.gz" "${CMAKE_CURRENT_LIST_DIR}/copyright"
        DESTINATION share/doc/gearloom)
install(FILES "${DEBIAN_DOC}/gearloom.1.gz" DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gearloom)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "gearloom <feedback@gearloom.club>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://gearloom.club/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack indents the lines after the synopsis itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "knowledge platform client of a robot-competition club
Gearloom is the desktop client of a robot-competition club's knowledge
platform. Members browse past competition works split into knowledge
granules, ask to unlock them and download watermarked files, upload their
own works, ask an AI assistant, claim evaluation points and read notices.
Administrators approve, review, send notices and brand the client.
.
All data lives on the club's server; the client keeps only its session
and the server's address.")
# `make package` builds what the package holds; the test programs need not be built first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
