# The Windows executable: the start-up wiring the Win32 + WebView2 host to the services, with its
# resources.
set(GEARLOOM_ICON "${CMAKE_SOURCE_DIR}/icons/icon.ico")
set(GEARLOOM_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/host/win32/resources/gearloom.exe.manifest")
set(WINDOWS_RESOURCES "${GENERATED_DIR}/gearloom.rc")
configure_file(host/win32/resources/gearloom.rc.in "${WINDOWS_RESOURCES}" @ONLY)
set_source_files_properties("${WINDOWS_RESOURCES}" PROPERTIES
                            OBJECT_DEPENDS "${GEARLOOM_ICON};${GEARLOOM_MANIFEST}")

# The Win32 + WebView2 host: windows, web views, the asset scheme, and the native services'
# platform side (dialogs, default handler, WinHTTP fetcher, Credential Manager, user folders).
add_library(gearloom_host STATIC
  host/win32/app_identity.cpp
  host/win32/balloon_notifier.cpp
  host/win32/credential_store.cpp
  host/win32/environment_options.cpp
  host/win32/failure_messages.cpp
  host/win32/main_window.cpp
  host/win32/message_window.cpp
  host/win32/runtime_locator.cpp
  host/win32/single_instance.cpp
  host/win32/ui_thread_tasks.cpp
  host/win32/web_view_host.cpp
  host/win32/win32_desktop_services.cpp
  host/win32/win32_host.cpp
  host/win32/win32_timer.cpp
  host/win32/window_geometry.cpp
  host/win32/winhttp_fetcher.cpp)
# The host's headers are named from the shell's folder ("host/win32/…"); only the host, the
# start-up and the tests see them.
target_include_directories(gearloom_host PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(gearloom_host PUBLIC gearloom_core ole32 shell32 shlwapi shcore advapi32
                                           user32 uuid version winhttp)

add_executable(gearloom WIN32 src/main.cpp src/run_shell.cpp "${WINDOWS_RESOURCES}")
target_link_libraries(gearloom PRIVATE gearloom_host gearloom_embedded_assets)
set_target_properties(gearloom PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# The Win32 host's own tests; scripts/check-windows.sh runs the test binary under Wine.
target_sources(gearloom_tests PRIVATE tests/win32/app_identity_test.cpp
                                      tests/win32/config_thread_win32_test.cpp
                                      tests/win32/runtime_locator_test.cpp
                                      tests/win32/win32_services_test.cpp
                                      tests/win32/winhttp_fetcher_test.cpp)
target_link_libraries(gearloom_tests PRIVATE gearloom_host ws2_32)
set_target_properties(gearloom_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")

# Opens the main window without a web view (Wine has no WebView2 runtime) and reports its
# geometry and the minimum size its window procedure answers to WM_GETMINMAXINFO, which Wine's
# X windows do not enforce.
add_executable(gearloom_window_probe tests/win32/window_probe.cpp "${WINDOWS_RESOURCES}")
target_link_libraries(gearloom_window_probe PRIVATE gearloom_host gearloom_embedded_assets)
set_target_properties(gearloom_window_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                       "${CMAKE_BINARY_DIR}")

# A stand-in for the WebView2 runtime, built from test sources: placed where a runtime folder
# keeps EmbeddedBrowserWebView.dll, with its entry point exported by its plain name. The checks
# under Wine point gearloom.exe at it through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER.
add_library(gearloom_standin_runtime SHARED
  tests/win32/standin_runtime/objects.cpp
  tests/win32/standin_runtime/runtime.cpp
  tests/win32/standin_runtime/scenario_support.cpp
  tests/win32/standin_runtime/scenarios.cpp
  tests/win32/standin_runtime/standin_runtime.rc)
target_include_directories(gearloom_standin_runtime PRIVATE . src tests/win32)
target_link_libraries(gearloom_standin_runtime PRIVATE ole32 shlwapi user32 uuid)
target_link_options(gearloom_standin_runtime PRIVATE -static -Wl,--kill-at)
set_target_properties(gearloom_standin_runtime PROPERTIES
  PREFIX ""
  OUTPUT_NAME EmbeddedBrowserWebView
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/standin-runtime/EBWebView/x64")
