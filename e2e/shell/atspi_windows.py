"""The top-level windows on the accessibility bus (AT-SPI), shared by the scripts that read them."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find_window(title):
    """The first window of any application on the bus whose name is `title`, else None."""
    desktop = Atspi.get_desktop(0)
    for app_index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(app_index)
        for window_index in range(app.get_child_count() if app else 0):
            window = app.get_child_at_index(window_index)
            if window is not None and window.get_name() == title:
                return window
    return None
