"""What the scene generators share: references, event bindings, and writing or checking a file."""
from pathlib import Path


def ref(id, component=None):
    return {"ref": id, "component": component} if component else {"ref": id}


def call(target, component, operation, argument=None):
    b = {"target": ref(target), "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def write_or_check(text, out, tool, check):
    """Writes `text` to `out`; with `check`, only fails when the file differs (exit status)."""
    out = Path(out)
    if check:
        if not out.exists() or out.read_text(encoding="utf-8") != text:
            print(f"{out}: not what {tool} writes; run it again and commit the result")
            return 1
        return 0
    out.write_text(text, encoding="utf-8")
    return 0
