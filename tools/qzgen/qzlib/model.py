"""Model dictionaries of the exported-project format.

Every value is a string: floats "%f", integers and booleans "%d", ids "%u"
(some link ids "%d"), attribute points "{%.3f,%.3f}", sprite geometry
"{%.2f,%.2f}", shape points "{%f,%f}", rectangles "{{%.4f,%.4f},{%.4f,%.4f}}".
An attribute's entry is the dictionary of its values (attributes files) or of
its links (connections files), stored under the attribute's name.
"""


def _f(x):
    # Keep "-0.000000" out of the files: C prints it, but no editor writes it.
    x = float(x)
    return 0.0 if x == 0 else x


# ---- value entries (attributes dictionary) ----

def flt(value):
    return {"value": "%f" % _f(value)}


def flt_var(value, variation):
    return {"value": "%f" % _f(value), "variableValue": "%f" % _f(variation)}


def pt(x, y):
    return {"value": "{%.3f,%.3f}" % (_f(x), _f(y))}


def boolean(flag):
    return {"value": "%d" % (1 if flag else 0)}


def string(text):
    return {"value": text}


def enum(key):
    return {"selectedStringValue": key}


def key(code):
    return {"value": "%d" % code}


def color(r, g, b, a):
    return {"r": "%f" % _f(r), "g": "%f" % _f(g), "b": "%f" % _f(b), "a": "%f" % _f(a)}


def hidden(entry=None):
    entry = dict(entry or {})
    entry["visible"] = "0"
    return entry


def point_text(x, y):
    return "{%.3f,%.3f}" % (_f(x), _f(y))


def rect4(x, y, w, h):
    return "{{%.4f,%.4f},{%.4f,%.4f}}" % (_f(x), _f(y), _f(w), _f(h))


# ---- link entries (connections dictionary) ----

def ref(model):
    """Sprite, Asset and Animation references: the id as "%d"."""
    return {"value": "%d" % model.id}


def sound_ref(model):
    return {"value": "%u" % model.id}


def action_link(node, attribute_name):
    return {"connectedModelId": "%d" % node.id, "attributeName": attribute_name,
            "isAction": "true"}


class Model:
    """One model: class name, id, attribute entries, link entries, and the
    class-specific keys at the top level of either dictionary."""

    def __init__(self, project, class_name, name=None):
        self.project = project
        self.class_name = class_name
        self.id = project.next_id()
        self.values = {}
        self.extra_values = {}
        self.links = {}
        self.extra_links = {}
        self.name = name
        if name is not None:
            self.values["Name"] = string(name)
        project.add(self)

    def set(self, name, entry):
        self.values[name] = entry
        return self

    def link(self, name, entry):
        self.links[name] = entry
        return self

    def attributes_dictionary(self):
        d = {"id": "%u" % self.id, "className": self.class_name}
        d.update(self.values)
        d.update(self.extra_values)
        return d

    def connections_dictionary(self):
        d = {"id": "%u" % self.id}
        d.update(self.links)
        d.update(self.extra_links)
        return d


def shape_entry(project, points, circle=False, one_way=(0.0, 0.0)):
    """The "Collision Shape" entry: the shape model's own dictionary merged
    into the attribute's entry, then "shapeType"."""
    class_name = "QZModelCircle" if circle else "QZModelPolygon"
    return {
        "id": "%u" % project.next_id(),
        "className": class_name,
        "Name": string(""),
        "points": ["{%f,%f}" % (_f(x), _f(y)) for x, y in points],
        "oneWayCollisionVector": "{%f,%f}" % (_f(one_way[0]), _f(one_way[1])),
        "shapeType": "2" if circle else "1",
    }


def box_points(w, h, ox=0.0, oy=0.0):
    """The four corners that a shape's setBox makes for a w x h box."""
    return [(-w / 2 - ox, -h / 2 - oy), (w / 2 - ox, -h / 2 - oy),
            (w / 2 - ox, h / 2 - oy), (-w / 2 - ox, h / 2 - oy)]
