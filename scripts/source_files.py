"""The C and C++ source files of a tree, as the checks of scripts/ (check-layers, check-format) see it.

Build folders (build, build-test, ...) and hidden folders are left out.
"""
import os
import pathlib

kSourceSuffixes = {".h", ".hpp", ".c", ".cc", ".cpp"}


def Sources(root):
    """Every source file under root, folder by folder in name order."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders if not name.startswith((".", "build")))
        for name in sorted(files):
            path = pathlib.Path(folder, name)
            if path.suffix in kSourceSuffixes:
                yield path
