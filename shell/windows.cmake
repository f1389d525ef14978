# The Windows executable: start-up plus the Win32 + WebView2 host, with its resources.
set(GEARLOOM_ICON "${CMAKE_SOURCE_DIR}/icons/icon.ico")
set(GEARLOOM_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/src/host/win32/resources/gearloom.exe.manifest")
set(WINDOWS_RESOURCES "${GENERATED_DIR}/gearloom.rc")
configure_file(src/host/win32/resources/gearloom.rc.in "${WINDOWS_RESOURCES}" @ONLY)
set_source_files_properties("${WINDOWS_RESOURCES}" PROPERTIES
                            OBJECT_DEPENDS "${GEARLOOM_ICON};${GEARLOOM_MANIFEST}")

add_library(gearloom_win32_host STATIC
  src/host/win32/credential_store.cpp
  src/host/win32/environment_options.cpp
  src/host/win32/main_window.cpp
  src/host/win32/runtime_locator.cpp
  src/host/win32/ui_thread_tasks.cpp
  src/host/win32/web_view_host.cpp
  src/host/win32/win32_desktop_services.cpp
  src/host/win32/win32_host.cpp
  src/host/win32/window_geometry.cpp
  src/host/win32/winhttp_fetcher.cpp)
target_link_libraries(gearloom_win32_host PUBLIC gearloom_core ole32 shell32 shlwapi shcore
                                                 advapi32 user32 uuid winhttp)

add_executable(gearloom WIN32 src/main.cpp src/run_shell.cpp "${WINDOWS_RESOURCES}")
target_link_libraries(gearloom PRIVATE gearloom_win32_host gearloom_embedded_assets)
set_target_properties(gearloom PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The Win32 host's own tests; scripts/check-windows.sh runs the test binary under Wine.
target_sources(gearloom_tests PRIVATE tests/win32/config_thread_win32_test.cpp
                                      tests/win32/win32_services_test.cpp
                                      tests/win32/winhttp_fetcher_test.cpp)
target_link_libraries(gearloom_tests PRIVATE gearloom_win32_host ws2_32)
set_target_properties(gearloom_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# Opens the main window without a web view (Wine has no WebView2 runtime) and reports its
# geometry and the minimum size its window procedure answers to WM_GETMINMAXINFO, which Wine's
# X windows do not enforce.
add_executable(gearloom_window_probe tests/win32/window_probe.cpp "${WINDOWS_RESOURCES}")
target_link_libraries(gearloom_window_probe PRIVATE gearloom_win32_host gearloom_embedded_assets)
set_target_properties(gearloom_window_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                       "${CMAKE_BINARY_DIR}")
