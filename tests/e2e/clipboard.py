#!/usr/bin/env python3
"""The X clipboard for the end-to-end tests, with no tool beyond Python's Tk.

clipboard.py get        prints the clipboard's text (nothing when it holds none)
clipboard.py set TEXT   owns the clipboard with TEXT for SECONDS (default 10) and serves it to
                        whoever asks meanwhile; run it in the background
"""
import sys
import tkinter


def main():
    root = tkinter.Tk()
    root.withdraw()
    if len(sys.argv) == 2 and sys.argv[1] == "get":
        try:
            sys.stdout.write(root.clipboard_get())
        except tkinter.TclError:
            pass
        root.destroy()
        return 0
    if len(sys.argv) in (3, 4) and sys.argv[1] == "set":
        root.clipboard_clear()
        root.clipboard_append(sys.argv[2])
        root.update()
        seconds = int(sys.argv[3]) if len(sys.argv) == 4 else 10
        root.after(seconds * 1000, root.destroy)
        root.mainloop()
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
