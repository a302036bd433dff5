#!/usr/bin/env python3
"""Writes a reference from its table: the HTML 4 reference from elements.tsv, or with --css the
style sheet reference from properties.tsv.

One page per entry, <out>/<category>/<name>.html, and <out>/index.html listing them by category.
The table's lines are: name, category, description, and the attributes (HTML) or values (CSS),
separated by tabs; lines starting with "#" are comments. A malformed table stops the build with a
message.

Usage: make-reference.py [--css] <table> <output folder>
"""
import html
import os
import re
import sys

HTML_CATEGORIES = ["block", "fontstyle", "forms", "frames", "head", "html", "lists", "phrase", "special", "tables"]
HTML_CATEGORY_TITLES = {
    "block": "Block elements",
    "fontstyle": "Font style elements",
    "forms": "Forms",
    "frames": "Frames",
    "head": "Document head",
    "html": "Document structure",
    "lists": "Lists",
    "phrase": "Phrase elements",
    "special": "Special inline elements",
    "tables": "Tables",
}
CSS_CATEGORIES = ["font", "colour", "text", "box", "layout", "list", "table"]
CSS_CATEGORY_TITLES = {
    "font": "Fonts",
    "colour": "Colour and background",
    "text": "Text",
    "box": "Margins, borders and size",
    "layout": "Display and positioning",
    "list": "Lists",
    "table": "Tables",
}
COMMON = ("id, class, style, title, lang, dir, onclick, ondblclick, onmousedown, onmouseup, onmouseover, "
          "onmousemove, onmouseout, onkeypress, onkeydown, onkeyup")
DOCTYPE = '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">'
STYLE = ("body { font-family: Arial, sans-serif; margin: 1em 2em; color: #000; background: #fff }\n"
         "h1 { font-size: 150%; border-bottom: 1px solid #888 }\n"
         "code { font-family: 'Courier New', monospace }\n"
         ".category { color: #555 }\n")


class Kind:
    def __init__(self, css):
        self.css = css
        self.categories = CSS_CATEGORIES if css else HTML_CATEGORIES
        self.titles = CSS_CATEGORY_TITLES if css else HTML_CATEGORY_TITLES
        self.name_pattern = r"[a-z][a-z-]*" if css else r"[a-z][a-z0-9]*"
        self.title = "Style sheet reference" if css else "HTML 4 reference"
        self.noun = "property" if css else "element"


def read_table(path, kind):
    rows = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = f"{path}:{number}"
            if len(fields) != 4:
                sys.exit(f"{where}: expected 4 tab-separated fields, found {len(fields)}")
            element, category, description, attributes = (x.strip() for x in fields)
            if not re.fullmatch(kind.name_pattern, element):
                sys.exit(f"{where}: {kind.noun} name {element!r} is not a lower-case name")
            if category not in kind.categories:
                sys.exit(f"{where}: unknown category {category!r}")
            if element in seen:
                sys.exit(f"{where}: {kind.noun} {element!r} is listed twice")
            if not description:
                sys.exit(f"{where}: {kind.noun} {element!r} has no description")
            seen.add(element)
            rows.append((element, category, description, attributes))
    return rows


def page(title, body, css_path):
    return (f"{DOCTYPE}\n<html>\n<head>\n"
            '<meta http-equiv="Content-Type" content="text/html; charset=utf-8">\n'
            f"<title>{html.escape(title)}</title>\n"
            f'<link rel="stylesheet" type="text/css" href="{css_path}">\n'
            f"</head>\n<body>\n{body}</body>\n</html>\n")


def attribute_list(attributes):
    names = []
    for name in (a.strip() for a in attributes.split(",")):
        if name == "common":
            names.extend(a.strip() for a in COMMON.split(","))
        elif name:
            names.append(name)
    if not names:
        return "<p>This element takes no attributes.</p>\n"
    return "<p>" + ", ".join(f"<code>{html.escape(n)}</code>" for n in names) + "</p>\n"


def element_page(element, category, description, attributes):
    name = element.upper()
    body = (f"<h1>&lt;{name}&gt;</h1>\n"
            f'<p class="category">{html.escape(HTML_CATEGORY_TITLES[category])}'
            f' &middot; <a href="../index.html">All elements</a></p>\n'
            f"<p>{html.escape(description)}</p>\n"
            "<h2>Attributes</h2>\n" + attribute_list(attributes))
    return page(f"HTML 4 reference: {name}", body, "../reference.css")


def property_page(prop, category, description, values):
    body = (f"<h1><code>{html.escape(prop)}</code></h1>\n"
            f'<p class="category">{html.escape(CSS_CATEGORY_TITLES[category])}'
            f' &middot; <a href="../index.html">All properties</a></p>\n'
            f"<p>{html.escape(description)}</p>\n"
            "<h2>Values</h2>\n"
            f"<p>{html.escape(values) if values else 'Any value.'}</p>\n"
            "<h2>Example</h2>\n"
            f"<p><code>P {{ {html.escape(prop)}: ... }}</code> in a STYLE element, or "
            f"<code>&lt;P style=\"{html.escape(prop)}: ...\"&gt;</code> on one element.</p>\n")
    return page(f"Style sheet reference: {prop}", body, "../reference.css")


def index_page(rows, kind):
    if kind.css:
        body = (f"<h1>{kind.title}</h1>\n<p>The properties of Cascading Style Sheets, level 1 and the "
                "common parts of level 2, by group.</p>\n")
    else:
        body = f"<h1>{kind.title}</h1>\n<p>Press F1 on an element name in the source view to open its page.</p>\n"
    for category in kind.categories:
        members = sorted(e for e, c, _, _ in rows if c == category)
        if not members:
            continue
        shown = (lambda e: e) if kind.css else (lambda e: e.upper())
        links = ", ".join(f'<a href="{category}/{e}.html">{shown(e)}</a>' for e in members)
        body += f"<h2>{html.escape(kind.titles[category])}</h2>\n<p>{links}</p>\n"
    return page(kind.title, body, "reference.css")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    args = sys.argv[1:]
    css = bool(args) and args[0] == "--css"
    if css:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    kind = Kind(css)
    rows = read_table(args[0], kind)
    out = args[1]
    make = property_page if css else element_page
    for element, category, description, attributes in rows:
        write(os.path.join(out, category, element + ".html"), make(element, category, description, attributes))
    write(os.path.join(out, "index.html"), index_page(rows, kind))
    write(os.path.join(out, "reference.css"), STYLE)


if __name__ == "__main__":
    main()
