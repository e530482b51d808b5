"""Where the editor's controls lie, as ostrel_ui_map describes them for one window size."""
import json
import subprocess


class UiMap:
    def __init__(self, tool, env, width, height, zoom=100, browser=False):
        args = [str(width), str(height), "--zoom", str(zoom)] + (["--browser"] if browser else [])
        result = subprocess.run([tool] + args, env=env, capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError(f"ostrel_ui_map {' '.join(args)} failed: {result.stderr.strip()}")
        data = json.loads(result.stdout)
        self.width, self.height = data["width"], data["height"]
        self.components = data["components"]
        self.options_menu = data["optionsMenu"]
        self.settings_menu = data.get("settingsMenu")
        self.zoom = data.get("zoom", 100)

    def ancestors(self, c):
        while c["parent"] >= 0:
            c = self.components[c["parent"]]
            yield c

    def find_all(self, cls=None, name=None, cid=None, text=None, within=None, visible=True):
        found = []
        for c in self.components:
            if visible and not c["visible"]:
                continue
            if cls is not None and c["class"] != cls:
                continue
            if name is not None and c["name"] != name:
                continue
            if cid is not None and c["id"] != cid:
                continue
            if text is not None and c.get("text") != text:
                continue
            if within is not None and within["index"] not in (a["index"] for a in self.ancestors(c)):
                continue
            found.append(c)
        return found

    def find(self, **criteria):
        found = self.find_all(**criteria)
        if len(found) != 1:
            described = ", ".join(f"{k}={v if k != 'within' else v['class']}" for k, v in criteria.items())
            raise LookupError(f"expected one component with {described}, found {len(found)}")
        return found[0]

    def has(self, **criteria):
        return len(self.find_all(**criteria)) > 0

    @staticmethod
    def rect(c):
        return c["x"], c["y"], c["width"], c["height"]

    def background_points(self, step=7):
        """Points of the editor that none of its visible children covers: there the window's own
        fill shows."""
        editor = self.components[0]
        # The editor's parts sit in one content component that fills it with the same colour and
        # that the zoom scales: the parts it holds are the ones that cover the fill.
        holders = {0} | {c["index"] for c in self.components if c["parent"] == 0 and c["id"] == "content"}
        children = [self.rect(c) for c in self.components
                    if c["parent"] in holders and c["visible"] and c["id"] != "content"]
        points = []
        for y in range(0, editor["height"], step):
            for x in range(0, editor["width"], step):
                if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in children):
                    points.append((x, y))
        return points
