/* The save dialog's peer: a bare GTK program opening the same native save dialog Gearloom opens
 * (same title, overwrite confirmation, start folder and suggested name), so the bench can answer
 * both with the same keys and compare how long each takes to close. Prints the chosen path.
 * Usage: bare_save_dialog SUGGESTED-NAME */
#include <gtk/gtk.h>

static void on_response(GtkNativeDialog* dialog, gint response, gpointer unused) {
  (void)unused;
  if (response == GTK_RESPONSE_ACCEPT) {
    char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    g_print("%s\n", path ? path : "");
    g_free(path);
  }
  gtk_main_quit();
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) {
    g_printerr("usage: %s SUGGESTED-NAME\n", argv[0]);
    return 2;
  }
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  const char* folder =
      downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR) ? downloads : g_get_home_dir();
  const char* title = g_dpgettext2("gtk30", "Stock label", "Save _As");
  GString* plain = g_string_new(NULL);
  for (const char* c = title; *c; c++) {
    if (*c != '_') g_string_append_c(plain, *c);
  }
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(plain->str, NULL, GTK_FILE_CHOOSER_ACTION_SAVE, NULL, NULL);
  g_string_free(plain, TRUE);
  GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
  gtk_file_chooser_set_current_folder(file_chooser, folder);
  gtk_file_chooser_set_current_name(file_chooser, argv[1]);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  g_signal_connect(chooser, "response", G_CALLBACK(on_response), NULL);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
  gtk_main();
  g_object_unref(chooser);
  return 0;
}
