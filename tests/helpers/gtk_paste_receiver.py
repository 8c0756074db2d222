#!/usr/bin/python3
# A GTK 3 program to paste into, for tests: a text view captioned "GTK Paste
# Receiver" that prints its whole text (base64, one line) each time the text
# changes, and "ready" once it has the keyboard focus.
import base64
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def report(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


window = Gtk.Window(title="GTK Paste Receiver")
window.set_default_size(300, 200)
view = Gtk.TextView()
window.add(view)
buffer = view.get_buffer()


def changed(_buffer):
    text = buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), True)
    report(base64.b64encode(text.encode("utf-8")).decode("ascii"))


def focused(_window, _event):
    report("ready")
    return False


buffer.connect("changed", changed)
window.connect("focus-in-event", focused)
window.connect("destroy", Gtk.main_quit)
window.show_all()
view.grab_focus()
Gtk.main()
