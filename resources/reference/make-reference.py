#!/usr/bin/env python3
"""Writes the HTML 4 reference pages from elements.tsv.

One page per element, <out>/<category>/<element>.html, and <out>/index.html listing them by
category. The table's lines are: element, category, description, attributes (separated by tabs);
lines starting with "#" are comments. A malformed table stops the build with a message.

Usage: make-reference.py <elements.tsv> <output folder>
"""
import html
import os
import re
import sys

CATEGORIES = ["block", "fontstyle", "forms", "frames", "head", "html", "lists", "phrase", "special", "tables"]
CATEGORY_TITLES = {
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
COMMON = ("id, class, style, title, lang, dir, onclick, ondblclick, onmousedown, onmouseup, onmouseover, "
          "onmousemove, onmouseout, onkeypress, onkeydown, onkeyup")
DOCTYPE = '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd">'
STYLE = ("body { font-family: Arial, sans-serif; margin: 1em 2em; color: #000; background: #fff }\n"
         "h1 { font-size: 150%; border-bottom: 1px solid #888 }\n"
         "code { font-family: 'Courier New', monospace }\n"
         ".category { color: #555 }\n")


def read_table(path):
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
            if not re.fullmatch(r"[a-z][a-z0-9]*", element):
                sys.exit(f"{where}: element name {element!r} is not lower-case letters and digits")
            if category not in CATEGORIES:
                sys.exit(f"{where}: unknown category {category!r}")
            if element in seen:
                sys.exit(f"{where}: element {element!r} is listed twice")
            if not description:
                sys.exit(f"{where}: element {element!r} has no description")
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
            f'<p class="category">{html.escape(CATEGORY_TITLES[category])}'
            f' &middot; <a href="../index.html">All elements</a></p>\n'
            f"<p>{html.escape(description)}</p>\n"
            "<h2>Attributes</h2>\n" + attribute_list(attributes))
    return page(f"HTML 4 reference: {name}", body, "../reference.css")


def index_page(rows):
    body = "<h1>HTML 4 reference</h1>\n<p>Press F1 on an element name in the source view to open its page.</p>\n"
    for category in CATEGORIES:
        members = sorted(e for e, c, _, _ in rows if c == category)
        if not members:
            continue
        links = ", ".join(f'<a href="{category}/{e}.html">{e.upper()}</a>' for e in members)
        body += f"<h2>{html.escape(CATEGORY_TITLES[category])}</h2>\n<p>{links}</p>\n"
    return page("HTML 4 reference", body, "reference.css")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = read_table(sys.argv[1])
    out = sys.argv[2]
    for element, category, description, attributes in rows:
        write(os.path.join(out, category, element + ".html"), element_page(element, category, description, attributes))
    write(os.path.join(out, "index.html"), index_page(rows))
    write(os.path.join(out, "reference.css"), STYLE)


if __name__ == "__main__":
    main()
