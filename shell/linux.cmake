# The GTK 3 + WebKitGTK host: windows, web views, the asset scheme, and the native services'
# platform side (dialogs, default handler, HTTP fetcher, Secret Service, user folders).
add_library(gearloom_host STATIC
  host/gtk/asset_scheme.cpp
  host/gtk/automation.cpp
  host/gtk/context_menu.cpp
  host/gtk/file_chooser.cpp
  host/gtk/form_stream.cpp
  host/gtk/freedesktop_notifier.cpp
  host/gtk/gtk_desktop_services.cpp
  host/gtk/gtk_host.cpp
  host/gtk/gtk_timer.cpp
  host/gtk/input_method.cpp
  host/gtk/main_window.cpp
  host/gtk/native_labels.cpp
  host/gtk/navigation_policy.cpp
  host/gtk/raw_command_bridge.cpp
  host/gtk/scheme_response.cpp
  host/gtk/script_message_bridge.cpp
  host/gtk/secret_service_store.cpp
  host/gtk/single_instance.cpp
  host/gtk/soup_fetcher.cpp
  host/gtk/soup_uploader.cpp
  host/gtk/user_folders.cpp
  host/gtk/view_identity.cpp
  host/gtk/web_context.cpp)
# The host's headers are named from the shell's folder ("host/gtk/…"); only the host, the start-up
# and the tests see them.
target_include_directories(gearloom_host PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(gearloom_host PUBLIC gearloom_core PkgConfig::GTK PkgConfig::WEBKIT
                                           PkgConfig::LIBSECRET PkgConfig::SOUP)

# The Linux executable: the start-up wiring the host to the services.
add_executable(gearloom src/main.cpp src/run_shell.cpp)
target_link_libraries(gearloom PRIVATE gearloom_host gearloom_embedded_assets)
set_target_properties(gearloom PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
install(TARGETS gearloom RUNTIME DESTINATION bin)

# The POSIX primitives' and the GTK host's own tests; CTest runs the whole test binary.
target_sources(gearloom_tests PRIVATE tests/config_thread_posix_test.cpp
                                      tests/vault_token_file_test.cpp
                                      tests/gtk/context_menu_test.cpp
                                      tests/gtk/native_choices_test.cpp)
target_link_libraries(gearloom_tests PRIVATE gearloom_host)
include(GoogleTest)
gtest_discover_tests(gearloom_tests DISCOVERY_MODE PRE_TEST)
