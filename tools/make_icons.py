#!/usr/bin/python3
"""Draws the tool-bar and menu icons of the main window as small SVG files.

Run by hand from the repository root; the output in resources/icons/ is
committed. Every icon is a 24 x 24 drawing of plain shapes.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "icons")
INK = "#2b3440"
ACC = "#2f7fd0"
RED = "#d03a2f"
GRN = "#3a9a4a"
PAPER = "#ffffff"


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
            + body + '</svg>\n')


def page(extra=""):
    return (f'<path d="M5 2h10l4 4v16H5z" fill="{PAPER}" stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>'
            f'<path d="M15 2v4h4" fill="none" stroke="{INK}" stroke-width="1.2"/>' + extra)


def grid(x, y, n, s, col=INK, w=0.8):
    parts = []
    for i in range(n + 1):
        parts.append(f'<line x1="{x + i*s}" y1="{y}" x2="{x + i*s}" y2="{y + n*s}" stroke="{col}" stroke-width="{w}"/>')
        parts.append(f'<line x1="{x}" y1="{y + i*s}" x2="{x + n*s}" y2="{y + i*s}" stroke="{col}" stroke-width="{w}"/>')
    return "".join(parts)


def cross(x, y, s, col=ACC, w=1.6):
    return (f'<line x1="{x}" y1="{y}" x2="{x+s}" y2="{y+s}" stroke="{col}" stroke-width="{w}" stroke-linecap="round"/>'
            f'<line x1="{x+s}" y1="{y}" x2="{x}" y2="{y+s}" stroke="{col}" stroke-width="{w}" stroke-linecap="round"/>')


def arrow(d, col=INK):
    return f'<path d="{d}" fill="none" stroke="{col}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>'


def text(t, size=10, col=INK, y=16):
    return (f'<text x="12" y="{y}" font-family="DejaVu Sans" font-size="{size}" font-weight="bold" '
            f'text-anchor="middle" fill="{col}">{t}</text>')


pencil = (f'<path d="M5 19l1-4L16 5l3 3L9 18z" fill="#f2c14e" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
          f'<path d="M5 19l1-4 3 3z" fill="{INK}"/>')
magnifier = f'<circle cx="10" cy="10" r="6" fill="{PAPER}" stroke="{INK}" stroke-width="2"/><line x1="14.5" y1="14.5" x2="20" y2="20" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
bucket = (f'<path d="M6 10l6-6 7 7-6 6z" fill="{PAPER}" stroke="{INK}" stroke-width="1.4" stroke-linejoin="round"/>'
          f'<path d="M6 10l7 7 6-6z" fill="{ACC}" stroke="{INK}" stroke-width="1.2"/>'
          f'<path d="M20 14c1 2 1.5 3 0 4-1.5-1-1-2 0-4z" fill="{ACC}"/>')
eraser = (f'<path d="M4 15l8-8 7 7-5 5H8z" fill="#f3a0b0" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
          f'<path d="M4 15l4 4h6l-7-7z" fill="{PAPER}" stroke="{INK}" stroke-width="1.1"/>')

ICONS = {
    "new": page(cross(8, 10, 7)),
    "open": (f'<path d="M2 6h7l2 2h10v12H2z" fill="#f2c14e" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
             f'<path d="M2 20l3-8h18l-3 8z" fill="#f7d77e" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'),
    "save": (f'<rect x="3" y="3" width="18" height="18" rx="2" fill="{ACC}" stroke="{INK}" stroke-width="1.3"/>'
             f'<rect x="7" y="3" width="10" height="6" fill="{PAPER}" stroke="{INK}"/>'
             f'<rect x="6" y="13" width="12" height="8" fill="{PAPER}" stroke="{INK}"/>'),
    "saveas": (f'<rect x="2" y="5" width="15" height="15" rx="2" fill="{ACC}" stroke="{INK}" stroke-width="1.3"/>'
               f'<rect x="5" y="5" width="9" height="5" fill="{PAPER}" stroke="{INK}"/>'
               f'<path d="M12 19l1-3 7-7 2 2-7 7z" fill="#f2c14e" stroke="{INK}" stroke-width="1.1"/>'),
    "picture": (f'<rect x="2" y="4" width="20" height="16" fill="{PAPER}" stroke="{INK}" stroke-width="1.4"/>'
                f'<path d="M3 19l6-7 4 4 3-3 5 6z" fill="{GRN}"/><circle cx="16" cy="8" r="2" fill="#f2c14e"/>'),
    "pixelart": (f'<rect x="3" y="3" width="6" height="6" fill="{RED}"/><rect x="9" y="9" width="6" height="6" fill="{ACC}"/>'
                 f'<rect x="15" y="3" width="6" height="6" fill="{GRN}"/><rect x="3" y="15" width="6" height="6" fill="#f2c14e"/>'
                 f'<rect x="15" y="15" width="6" height="6" fill="{INK}"/>'),
    "screenshot": (f'<rect x="2" y="3" width="20" height="14" fill="{PAPER}" stroke="{INK}" stroke-width="1.4"/>'
                   f'<rect x="6" y="6" width="9" height="7" fill="none" stroke="{RED}" stroke-width="1.4" stroke-dasharray="2 1.5"/>'
                   f'<path d="M8 21h8M12 17v4" stroke="{INK}" stroke-width="1.6"/>'),
    "clipboard": (f'<rect x="4" y="4" width="16" height="18" rx="2" fill="#d9b27a" stroke="{INK}" stroke-width="1.3"/>'
                  f'<rect x="8" y="2" width="8" height="4" rx="1" fill="{PAPER}" stroke="{INK}"/>'
                  f'<rect x="7" y="9" width="10" height="10" fill="{PAPER}" stroke="{INK}" stroke-width="0.8"/>'),
    "ai": f'<rect x="2" y="4" width="20" height="16" rx="3" fill="{ACC}"/>' + text("AI", 10, PAPER, 16),
    "print": (f'<rect x="6" y="2" width="12" height="7" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'
              f'<rect x="2" y="9" width="20" height="9" rx="2" fill="#9aa4b0" stroke="{INK}" stroke-width="1.3"/>'
              f'<rect x="6" y="14" width="12" height="8" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'),
    "undo": arrow("M9 5L4 10l5 5M4 10h10a6 6 0 0 1 0 12h-3"),
    "redo": arrow("M15 5l5 5-5 5M20 10H10a6 6 0 0 0 0 12h3"),
    "cut": (f'<circle cx="7" cy="18" r="3" fill="none" stroke="{INK}" stroke-width="1.8"/>'
            f'<circle cx="17" cy="18" r="3" fill="none" stroke="{INK}" stroke-width="1.8"/>'
            f'<path d="M9 16L18 3M15 16L6 3" stroke="{INK}" stroke-width="1.8" stroke-linecap="round"/>'),
    "copy": (f'<rect x="3" y="3" width="12" height="14" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'
             f'<rect x="9" y="7" width="12" height="14" fill="{PAPER}" stroke="{ACC}" stroke-width="1.5"/>'),
    "paste": (f'<rect x="3" y="4" width="14" height="17" rx="2" fill="#d9b27a" stroke="{INK}" stroke-width="1.3"/>'
              f'<rect x="7" y="2" width="6" height="4" rx="1" fill="{PAPER}" stroke="{INK}"/>'
              f'<rect x="11" y="10" width="10" height="12" fill="{PAPER}" stroke="{ACC}" stroke-width="1.5"/>'),
    "merge": (f'<rect x="3" y="3" width="12" height="12" fill="none" stroke="{INK}" stroke-width="1.3" stroke-dasharray="2 1.5"/>'
              f'<rect x="9" y="9" width="12" height="12" fill="{ACC}" opacity="0.8"/>' + arrow("M4 20l6-6M10 18v-4h-4", GRN)),
    "view-none": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>',
    "view-grid": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}"/>' + grid(3, 3, 3, 6),
    "view-symbols": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}" stroke="{INK}" stroke-width="1"/>' + text("&#9650;", 11, INK, 17),
    "view-both": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}"/>' + grid(3, 3, 3, 6) + text("&#9650;", 7, RED, 17),
    "preview": (f'<rect x="2" y="2" width="20" height="20" fill="#efe6d2" stroke="{INK}" stroke-width="1"/>'
                + cross(5, 5, 5, RED, 2.2) + cross(13, 5, 5, ACC, 2.2) + cross(5, 13, 5, GRN, 2.2) + cross(13, 13, 5, RED, 2.2)),
    "designsettings": page(grid(8, 9, 2, 4, INK, 0.9)),
    "settings": (f'<circle cx="12" cy="12" r="7" fill="none" stroke="{INK}" stroke-width="3" stroke-dasharray="3 2.5"/>'
                 f'<circle cx="12" cy="12" r="4" fill="{PAPER}" stroke="{INK}" stroke-width="2"/>'),
    "selection": f'<rect x="4" y="4" width="16" height="16" fill="none" stroke="{INK}" stroke-width="1.8" stroke-dasharray="3 2"/>'
                 f'<rect x="2" y="2" width="4" height="4" fill="{RED}"/><rect x="18" y="18" width="4" height="4" fill="{RED}"/>',
    "backstitch-show": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}"/>' + grid(3, 3, 3, 6, "#9aa4b0")
                       + f'<path d="M3 21L9 9 15 15 21 3" fill="none" stroke="{RED}" stroke-width="2.2"/>',
    "highlight": f'<rect x="3" y="3" width="18" height="18" fill="#c8c8c8"/><rect x="9" y="9" width="6" height="6" fill="{RED}"/>'
                 f'<rect x="3" y="15" width="6" height="6" fill="{RED}"/>',
    "shadow-window": f'<rect x="2" y="3" width="20" height="17" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'
                     f'<rect x="2" y="3" width="20" height="4" fill="{ACC}"/><circle cx="12" cy="14" r="4" fill="#9aa4b0"/>',
    "shadow": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}" stroke="{INK}" stroke-width="1"/>'
              f'<circle cx="12" cy="12" r="6" fill="#5a6470" opacity="0.45"/>',
    "zoom-in": magnifier + f'<path d="M7 10h6M10 7v6" stroke="{INK}" stroke-width="1.8"/>',
    "zoom-out": magnifier + f'<path d="M7 10h6" stroke="{INK}" stroke-width="1.8"/>',
    "cursor": arrow("M12 2v20M2 12h20M12 2l-3 3M12 2l3 3M12 22l-3-3M12 22l3-3M2 12l3-3M2 12l3 3M22 12l-3-3M22 12l-3 3"),
    "draw": pencil,
    "quarter": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}" stroke="{INK}"/>' + grid(3, 3, 2, 9, "#9aa4b0")
               + f'<line x1="4" y1="4" x2="12" y2="12" stroke="{ACC}" stroke-width="3" stroke-linecap="round"/>',
    "backstitch": f'<path d="M3 20L10 6l5 9 6-12" fill="none" stroke="{RED}" stroke-width="2.4" stroke-linejoin="round"/>'
                  f'<circle cx="3" cy="20" r="1.8" fill="{INK}"/><circle cx="10" cy="6" r="1.8" fill="{INK}"/>'
                  f'<circle cx="15" cy="15" r="1.8" fill="{INK}"/><circle cx="21" cy="3" r="1.8" fill="{INK}"/>',
    "line": f'<line x1="4" y1="20" x2="20" y2="4" stroke="{ACC}" stroke-width="3" stroke-linecap="square"/>',
    "rectangle": f'<rect x="3" y="5" width="18" height="14" fill="none" stroke="{ACC}" stroke-width="2.5"/>',
    "rectangle-filled": f'<rect x="3" y="5" width="18" height="14" fill="{ACC}" stroke="{INK}" stroke-width="1.2"/>',
    "circle": f'<circle cx="12" cy="12" r="8" fill="none" stroke="{ACC}" stroke-width="2.5"/>',
    "circle-filled": f'<circle cx="12" cy="12" r="8" fill="{ACC}" stroke="{INK}" stroke-width="1.2"/>',
    "fill": bucket,
    "text": text("A", 18, INK, 20),
    "outlineborder": f'<rect x="6" y="6" width="12" height="12" fill="{ACC}"/><rect x="3" y="3" width="18" height="18" fill="none" stroke="{RED}" stroke-width="2.5"/>',
    "inlineborder": f'<rect x="3" y="3" width="18" height="18" fill="{ACC}"/><rect x="5" y="5" width="14" height="14" fill="none" stroke="{RED}" stroke-width="2.5"/>',
    "knot": f'<circle cx="12" cy="12" r="6" fill="{RED}" stroke="{INK}" stroke-width="1.2"/><circle cx="10" cy="10" r="1.6" fill="{PAPER}" opacity="0.7"/>',
    "rhode": f'<path d="M4 4L20 20M12 3v18M20 4L4 20M3 12h18" stroke="{ACC}" stroke-width="1.8" stroke-linecap="round"/>',
    "outline": f'<rect x="6" y="6" width="12" height="12" fill="{ACC}"/><rect x="6" y="6" width="12" height="12" fill="none" stroke="{RED}" stroke-width="2"/>',
    "pipette": f'<path d="M4 20l2-1 9-9-2-2-9 9z" fill="{PAPER}" stroke="{INK}" stroke-width="1.3"/>'
               f'<path d="M13 8l3-3a2.1 2.1 0 0 1 3 3l-3 3z" fill="{INK}"/>',
    "erase": eraser,
    "erasefill": bucket + f'<line x1="3" y1="21" x2="21" y2="3" stroke="{RED}" stroke-width="2"/>',
    "insert": f'<rect x="3" y="3" width="18" height="18" fill="{PAPER}"/>' + grid(3, 3, 3, 6, "#9aa4b0")
              + f'<rect x="3" y="9" width="18" height="6" fill="{GRN}" opacity="0.8"/>',
    "pen1": f'<rect x="10" y="10" width="4" height="4" fill="{INK}"/>',
    "pen2": f'<rect x="8" y="8" width="8" height="8" fill="{INK}"/>',
    "pen3": f'<path d="M9 5h6v4h4v6h-4v4H9v-4H5V9h4z" fill="{INK}"/>',
    "pen4": f'<path d="M8 3h8v5h5v8h-5v5H8v-5H3V8h5z" fill="{INK}"/>',
    "tolerance": f'<rect x="3" y="6" width="6" height="12" fill="#1f5fa0"/><rect x="9" y="6" width="6" height="12" fill="{ACC}"/>'
                 f'<rect x="15" y="6" width="6" height="12" fill="#7fb4e8"/>',
    "drawreplace": pencil + f'<rect x="15" y="15" width="7" height="7" fill="{RED}" stroke="{INK}"/>',
    "rotate-right": arrow("M19 12a7 7 0 1 1-3-5.7M19 3v4h-4"),
    "rotate-left": arrow("M5 12a7 7 0 1 0 3-5.7M5 3v4h4"),
    "mirror-horz": f'<path d="M10 5L3 19h7z" fill="{ACC}"/><path d="M14 5l7 14h-7z" fill="none" stroke="{ACC}" stroke-width="1.5"/>'
                   f'<line x1="12" y1="2" x2="12" y2="22" stroke="{INK}" stroke-dasharray="2 1.5"/>',
    "mirror-vert": f'<path d="M5 10L19 3v7z" fill="{ACC}"/><path d="M5 14l14 7v-7z" fill="none" stroke="{ACC}" stroke-width="1.5"/>'
                   f'<line x1="2" y1="12" x2="22" y2="12" stroke="{INK}" stroke-dasharray="2 1.5"/>',
    "languages": f'<circle cx="12" cy="12" r="9" fill="{PAPER}" stroke="{ACC}" stroke-width="1.6"/>'
                 f'<ellipse cx="12" cy="12" rx="4" ry="9" fill="none" stroke="{ACC}" stroke-width="1.2"/>'
                 f'<path d="M3 12h18M5 7h14M5 17h14" stroke="{ACC}" stroke-width="1.1"/>',
    "corner-round": f'<path d="M4 20V10a6 6 0 0 1 6-6h10" fill="none" stroke="{ACC}" stroke-width="3"/>',
    "corner-sharp": f'<path d="M4 20V4h16" fill="none" stroke="{ACC}" stroke-width="3"/>',
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in sorted(ICONS.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(body))
    print(f"{len(ICONS)} icons written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
