#!/usr/bin/python3
"""A stand-in for the desktop's notification service on the session bus: owns
org.freedesktop.Notifications, appends every Notify call as one JSON line to the file argv[1] and
answers it with a new id, says it reads body markup, and on SIGUSR1 emits ActionInvoked for the
last notification with the action "default", as a click on it would. Prints "ready" once it owns
the name."""
import json
import signal
import sys

from gi.repository import Gio, GLib

PATH = "/org/freedesktop/Notifications"
INTERFACE = "org.freedesktop.Notifications"
INTROSPECTION = f"""
<node><interface name="{INTERFACE}">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{{sv}}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
</interface></node>"""

record_path = sys.argv[1]
state = {"last_id": 0, "connection": None}


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["actions", "body", "body-markup"],)))
    elif method == "Notify":
        app_name, replaces_id, icon, summary, body, actions, hints, timeout = parameters.unpack()
        state["last_id"] = replaces_id or state["last_id"] + 1
        with open(record_path, "a", encoding="utf-8") as record:
            record.write(json.dumps({
                "id": state["last_id"], "app_name": app_name, "replaces_id": replaces_id,
                "icon": icon, "summary": summary, "body": body, "actions": actions,
                "hints": hints, "timeout": timeout,
            }, ensure_ascii=False) + "\n")
        invocation.return_value(GLib.Variant("(u)", (state["last_id"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "gearloom", "1", "1.2")))
    else:
        invocation.return_value(None)


def invoke_last():
    state["connection"].emit_signal(None, PATH, INTERFACE, "ActionInvoked",
                                    GLib.Variant("(us)", (state["last_id"], "default")))
    return GLib.SOURCE_CONTINUE


def on_bus(connection, name):
    state["connection"] = connection
    node = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION)
    connection.register_object(PATH, node.interfaces[0], on_call, None, None)


def on_name(connection, name):
    print("ready", flush=True)


loop = GLib.MainLoop()
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, invoke_last)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *args: loop.quit())
loop.run()
