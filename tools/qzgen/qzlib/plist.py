"""Writes Apple-style XML property lists the way the player's reader expects.

Only dictionaries, arrays, strings, integers and booleans are written; dictionaries keep
the order in which their keys were inserted, so the output is deterministic.
"""

from xml.sax.saxutils import escape

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def _write(value, depth, out):
    pad = "\t" * depth
    if isinstance(value, bool):
        out.append(pad + ("<true/>" if value else "<false/>") + "\n")
    elif isinstance(value, int):
        out.append(pad + "<integer>%d</integer>\n" % value)
    elif isinstance(value, str):
        if value:
            out.append(pad + "<string>" + escape(value) + "</string>\n")
        else:
            out.append(pad + "<string></string>\n")
    elif isinstance(value, dict):
        if not value:
            out.append(pad + "<dict/>\n")
            return
        out.append(pad + "<dict>\n")
        for key, item in value.items():
            out.append(pad + "\t<key>" + escape(key) + "</key>\n")
            _write(item, depth + 1, out)
        out.append(pad + "</dict>\n")
    elif isinstance(value, (list, tuple)):
        if not value:
            out.append(pad + "<array/>\n")
            return
        out.append(pad + "<array>\n")
        for item in value:
            _write(item, depth + 1, out)
        out.append(pad + "</array>\n")
    else:
        raise TypeError("property lists hold strings, not %r" % (value,))


def dumps(root):
    """The whole document for a root dictionary, as text."""
    out = [HEADER]
    _write(root, 0, out)
    out.append("</plist>\n")
    return "".join(out)
