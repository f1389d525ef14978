# The Linux executable: start-up plus the GTK 3 + WebKitGTK host.
add_executable(gearloom
  src/main.cpp
  src/run_shell.cpp
  src/host/gtk/asset_scheme.cpp
  src/host/gtk/automation.cpp
  src/host/gtk/context_menu.cpp
  src/host/gtk/gtk_desktop_services.cpp
  src/host/gtk/gtk_host.cpp
  src/host/gtk/main_window.cpp
  src/host/gtk/raw_command_bridge.cpp
  src/host/gtk/scheme_response.cpp
  src/host/gtk/script_message_bridge.cpp
  src/host/gtk/secret_service_store.cpp
  src/host/gtk/soup_fetcher.cpp
  src/host/gtk/user_folders.cpp
  src/host/gtk/view_identity.cpp
  src/host/gtk/web_context.cpp)
target_link_libraries(gearloom PRIVATE gearloom_core gearloom_embedded_assets PkgConfig::GTK
                                       PkgConfig::WEBKIT PkgConfig::LIBSECRET PkgConfig::SOUP)
set_target_properties(gearloom PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
install(TARGETS gearloom RUNTIME DESTINATION bin)

# The POSIX primitives' and the GTK host's own tests; CTest runs the whole test binary.
target_sources(gearloom_tests PRIVATE tests/config_thread_posix_test.cpp
                                      tests/vault_token_file_test.cpp
                                      tests/gtk/context_menu_test.cpp
                                      src/host/gtk/context_menu.cpp)
target_link_libraries(gearloom_tests PRIVATE PkgConfig::WEBKIT)
include(GoogleTest)
gtest_discover_tests(gearloom_tests DISCOVERY_MODE PRE_TEST)
