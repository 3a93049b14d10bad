"""A project under construction: its models and the files that hold them."""

import os

from . import plist

SPLIT = "split"        # C.n.attributes.xml + C.n.connections.xml
COMBINED = "combined"  # C.n.xml serving both passes


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def _merge(attributes, connections):
    """One element of a combined file: both dictionaries in one; an attribute
    that has values and links gets one entry holding both."""
    merged = dict(attributes)
    for name, entry in connections.items():
        if name in merged and isinstance(merged[name], dict) and isinstance(entry, dict):
            both = dict(merged[name])
            both.update(entry)
            merged[name] = both
        else:
            merged[name] = entry
    return merged


class Project:
    def __init__(self, first_id=1):
        self._next = first_id
        self.models = []

    def next_id(self):
        value = self._next
        self._next += 1
        return value

    @property
    def last_id(self):
        return self._next - 1

    def add(self, model):
        self.models.append(model)

    def of_class(self, class_name):
        return [m for m in self.models if m.class_name == class_name]

    def class_counts(self):
        counts = {}
        for m in self.models:
            counts[m.class_name] = counts.get(m.class_name, 0) + 1
        return dict(sorted(counts.items()))

    def files(self, form=SPLIT, per_file=0):
        """(relative path, text) of every model file, in a fixed order.

        per_file > 0 spreads a class over several numbered files."""
        by_class = {}
        for m in self.models:
            by_class.setdefault(m.class_name, []).append(m)
        result = []
        for class_name in sorted(by_class):
            models = by_class[class_name]
            size = per_file if per_file > 0 else len(models)
            chunks = [models[i:i + size] for i in range(0, len(models), size)]
            for number, chunk in enumerate(chunks):
                stem = "%s.%d" % (class_name, number)
                attributes = [m.attributes_dictionary() for m in chunk]
                connections = [m.connections_dictionary() for m in chunk]
                if form == SPLIT:
                    result.append((stem + ".attributes.xml", plist.dumps({"ROOT": attributes})))
                    result.append((stem + ".connections.xml", plist.dumps({"ROOT": connections})))
                else:
                    merged = [_merge(a, c) for a, c in zip(attributes, connections)]
                    result.append((stem + ".xml", plist.dumps({"ROOT": merged})))
        return result

    def write(self, data_dir, form=SPLIT, per_file=0):
        for name, text in self.files(form, per_file):
            write_text(os.path.join(data_dir, name), text)
