/* The baseline: a bare GTK + WebKitGTK program showing an inline page with the same window
 * geometry and page ground as Gearloom, so the comparison measures what the product adds. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char* PAGE =
    "<!doctype html><html><body style=\"margin:0;min-height:100vh;"
    "background:#eef3fc\"><p>bare</p></body></html>";

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 850);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), PAGE, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
