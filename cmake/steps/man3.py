#!/usr/bin/env python3
"""Writes the toolkit's reference, section 3 manual pages, from its headers.

One page per class of objetos.h (the header's own constants and globals go
with the base class, Objetos), one for the loop of bucle.h (Bucle) and one
for the graphics layer of xgrafi.h (xgrafi). The headers' comments are the
text: a header's opening comment describes its module, the comment above a
class describes the class, and the comment above a run of declarations (up
to a blank line) describes that run; a comment at the end of a declaration's
line is shown with it. A comment followed by a blank line is a paragraph of
its own. A declaration with no comment stops the script with its file and
line, so that no call reaches the pages undescribed.

Usage: cmake/steps/man3.py --out DIR --version V --date YYYY-MM-DD HEADER... --pages NAME...
(--pages: the names of the pages the build installs; any other set is an error)
"""

import argparse
import os
import re
import sys

HEADER_PAGES = {"xgrafi.h": "xgrafi", "bucle.h": "Bucle", "objetos.h": "Objetos"}


class Unreadable(Exception):
    pass


class Group:
    """A run of declarations and the comment above it."""

    def __init__(self, lead):
        self.lead = lead
        self.lines = []  # (declaration, comment at its end or "")


class Scope:
    """A header or a class: its description and its groups and paragraphs in order."""

    def __init__(self, name, description, base=None):
        self.name, self.description, self.base = name, description, base
        self.items = []  # Group or str (a paragraph of its own)
        self.inherits_constructors = False


def split_comment(line):
    code, mark, comment = line.partition("//")
    return code.strip(), comment.strip() if mark else None


def parse(path):
    """The header's module scope and its classes, in order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    where = os.path.basename(path)
    i, opening = 0, []
    while i < len(lines) and lines[i].startswith("//"):
        opening.append(lines[i][2:].strip())
        i += 1
    if not opening:
        raise Unreadable("%s: no opening comment describes the module" % where)
    module = Scope(HEADER_PAGES.get(where, where), " ".join(opening))
    classes, scope, pending, group = [], module, [], None

    def fail(n, why):
        raise Unreadable("%s:%d: %s: %s" % (where, n + 1, why, lines[n].strip()))

    for n in range(i, len(lines)):
        line = lines[n].strip()
        code, comment = split_comment(line)
        if not line:
            if pending:
                scope.items.append(" ".join(pending))
            pending, group = [], None
        elif not code:
            group = None
            pending.append(comment)
        elif code.startswith("#define ") and pending:
            # A macro the header documents is part of its interface.
            group = Group(" ".join(pending))
            scope.items.append(group)
            group.lines.append((code, ""))
            pending = []
        elif code.startswith("#") or code in ("public:", "};"):
            if code == "};":
                scope, group = module, None
            if pending:
                fail(n, "a comment above nothing it can describe")
        else:
            declared = re.match(r"(class|struct) (\w+)(?: : public (\w+))? \{(\};)?$", code)
            if declared:
                if not pending:
                    fail(n, "a class without a comment above it")
                cls = Scope(declared.group(2), " ".join(pending), declared.group(3))
                classes.append(cls)
                if declared.group(1) == "struct":
                    module.items.append(cls)
                scope = cls if not declared.group(4) else module
                pending, group = [], None
                continue
            if re.fullmatch(r"using (\w+)::\1;", code):
                scope.inherits_constructors = True
                continue
            if not code.endswith(";"):
                fail(n, "a declaration this script cannot read (one line each, ending in ;)")
            if group is None:
                group = Group(" ".join(pending))
                scope.items.append(group)
                pending = []
            if not group.lead and not comment:
                fail(n, "a declaration without a comment")
            group.lines.append((code, comment or ""))
    return module, classes


# ---------------------------------------------------------------- roff

def text(words):
    """Prose: backslashes escaped, `code` in bold, no line a request."""
    words = words.replace("\\", "\\e")
    words = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", words)
    return re.sub(r"^([.'])", r"\\&\1", words)


def code(words):
    return "\\fB%s\\fR" % words.replace("\\", "\\e").replace("-", "\\-")


def summary(description):
    """The first sentence, as the NAME line's description."""
    first = re.split(r"(?<=[.;])\s", description, maxsplit=1)[0].rstrip(".;")
    return first[0].lower() + first[1:]


def names_declared(scope):
    """The functions and globals a module page declares, for its NAME line."""
    found = []
    for item in scope.items:
        if isinstance(item, Group):
            for declaration, _ in item.lines:
                match = re.search(r"(\w+)(?:\(|\[\d*\])", declaration) or re.search(r"(\w+);$", declaration)
                if match and match.group(1) not in found:
                    found.append(match.group(1))
        elif isinstance(item, Scope) and item.name not in found:
            found.append(item.name)
    return found


def render_items(items, out):
    for item in items:
        if isinstance(item, str):
            out += [".PP", text(item)]
        elif isinstance(item, Scope):
            out += [".PP", code("struct %s" % item.name), ".RS", text(item.description)]
            render_items(item.items, out)
            out.append(".RE")
        else:
            out.append(".PP")
            for k, (declaration, comment) in enumerate(item.lines):
                if k:
                    out.append(".br")
                out.append(code(declaration) + ("  \\(em " + text(comment) if comment else ""))
            if item.lead:
                out += [".RS", text(item.lead), ".RE"]


def page(name, scope, header, version, date, others, module=None, is_class=True):
    # A module's page is found by each of its names; a class's by the class.
    names = [name] + ([] if is_class else [n for n in names_declared(scope) if n != name])
    out = [
        '.TH %s 3 %s "objetos %s" "Objetos Library Manual"' % (name, date, version),
        ".\\\" Written by cmake/steps/man3.py from %s; edit the header, not this page." % header,
        ".ad l",
        ".nh",
        ".SH NAME",
        "%s \\- %s" % (", ".join(names), text(summary(scope.description))),
        ".SH SYNOPSIS",
        code('#include "%s"' % header),
        ".PP",
        "Compile and link with",
        ".RS",
        "\\fBc++\\fP \\fIfile\\fP\\fB.cpp $(pkg\\-config \\-\\-cflags \\-\\-libs objetos)\\fP",
        ".RE",
        ".SH DESCRIPTION",
        text(scope.description),
    ]
    if scope.base:
        out += [".PP", "A %s is a" % name, ".BR %s (3)" % scope.base,
                "and has its members as well%s." % (", its constructors too" if scope.inherits_constructors else "")]
    if module is not None:
        out += [".PP", text(module.description)]
    if module is not None and module.items:
        out += [".PP", "The header also declares what every widget shares:"]
        render_items(module.items, out)
    if scope.items:
        out.append(".SH MEMBERS" if is_class else ".SH DECLARATIONS")
        render_items(scope.items, out)
    out.append('.SH "SEE ALSO"')
    see = sorted(others, key=str.lower)
    out += [".BR %s (3)%s" % (other, "," if k + 1 < len(see) else "") for k, other in enumerate(see)]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("headers", nargs="+")
    parser.add_argument("--out", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("--pages", nargs="+", required=True)
    args = parser.parse_args()
    pages = {}
    try:
        for path in args.headers:
            header = os.path.basename(path)
            module, classes = parse(path)
            if header == "objetos.h":
                for cls in classes:
                    pages[cls.name] = (cls, header, module if cls.name == "Objetos" else None, True)
                if "Objetos" not in pages:
                    raise Unreadable("objetos.h: no class Objetos to carry the header's own names")
            else:
                pages[module.name] = (module, header, None, False)
    except (Unreadable, OSError) as why:
        print("man3.py: %s" % why, file=sys.stderr)
        return 1
    if sorted(pages) != sorted(args.pages):
        print("man3.py: the headers make the pages %s, the build installs %s"
              % (sorted(pages), sorted(args.pages)), file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, (scope, header, module, is_class) in pages.items():
        others = [n for n in pages if n != name]
        with open(os.path.join(args.out, name + ".3"), "w", encoding="utf-8") as f:
            f.write(page(name, scope, header, args.version, args.date, others, module, is_class))
    return 0


if __name__ == "__main__":
    sys.exit(main())
