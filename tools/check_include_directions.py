#!/usr/bin/env python3
"""Checks that the includes between the folders of app/src point down the layers.

Every source file belongs to one layer (the longest prefix below that names it). A file may
include from its own layer and the layers below; in the feature layer each folder is on its
own, so one feature reaches another only through a hook that app/ installs. The few
feature-to-feature includes that predate the check are listed in KNOWN_EXCEPTIONS; a new
pair fails, and so does an entry nothing uses any more (take it off the list).

Exit status 0 when every include is allowed, 1 otherwise (one line per fault, naming the
file, the line and the forbidden edge), 2 on a usage error.

    tools/check_include_directions.py [--root app/src]
"""

import argparse
import os
import re
import sys

# Lowest first. A prefix ending in "/" names a folder, any other prefix the files whose
# path starts with it (a header and its source).
LAYERS = [
    ("platform", ["platform/"]),
    ("values", [
        "common/converters/", "common/utils/", "common/models/", "common/styles/",
        # Foundation code that the layout keeps in a feature folder (docs/decisions.md).
        "inner_page/page/warmhouse/application/growing_area_time_converter.",
        "registration_session_recovery/attribution_record.",
        # The chart time ranges and the axis step, shared by the three charts.
        "charts/data/",
        # The axis helpers of the sensor charts: pure functions over times and values.
        "charts/axis/",
    ]),
    ("storage and session", [
        "common/database/", "common/data/", "common/domain/", "common/session/",
        "common/connectivity/", "common/application/", "analytics/", "localisation/",
        "device_position/",
        # Foundation code that the layout keeps in a feature folder (docs/decisions.md).
        "registration_session_recovery/", "company_form/application/logout/",
    ]),
    ("kit", ["common/widgets/", "common/animations/", "map/",
             # Chart pieces that the sensor charts share (the selected-value line).
             "charts/widgets/"]),
    ("overlays", ["common/pop_ups/", "common/response_dialogs/"]),
    ("features", [
        "company_form/", "household_registry/", "inner_page/", "language_and_region/", "login/",
        "main_menu/", "notification/", "onboarding/", "registration/", "user_profile/", "wizard/",
        "tech_maps/", "analytics_chart/", "charts_for_all_sensors/", "add_control_device/", "add_box/",
        "specific_mark_chart_of_sensors/", "crop/", "ai_assistant/",
    ]),
    ("app", ["app/", "main.", "binding.", "routes."]),
]

# In this layer every folder is a unit of its own.
SEPARATE_LAYER = "features"

# Edges the layer order would allow but the design forbids: (from prefix, to prefix, why).
KIT_FOLDERS = ["common/widgets/", "common/animations/", "map/", "charts/widgets/"]
DENIED = [
    (kit, "analytics/", "the kit sends no analytics event; it emits a signal") for kit in KIT_FOLDERS
] + [
    # The kit draws and emits signals: pictures and the connection mode reach it through the
    # small interfaces of common/widgets/services/ that app/ installs.
    (kit, storage, "the kit fetches and watches nothing; it reads what app/ installs for it")
    for kit in KIT_FOLDERS
    for storage in next(prefixes for name, prefixes in LAYERS if name == "storage and session")
    if storage != "analytics/"
]

# Includes that break the rules and predate the check: (from prefix, to prefix). Each is
# to go through a hook of app/ some day; none may be added.
KNOWN_EXCEPTIONS = [
    ("language_and_region/", "user_profile/"),
    ("login/", "onboarding/"),
    ("login/", "registration/"),
    ("main_menu/", "login/"),
    ("main_menu/", "notification/"),
    ("main_menu/", "registration/"),
    ("main_menu/", "user_profile/"),
    ("main_menu/", "wizard/"),
    ("notification/", "user_profile/"),
    ("onboarding/", "login/"),
    ("registration/", "login/"),
    ("user_profile/", "household_registry/"),
    ("user_profile/", "language_and_region/"),
    # The first-language page opens the login page outside the route table.
    ("language_and_region/first_time_language/application/first_time_language_page_controller.", "app/app_pages.h"),
    ("language_and_region/first_time_language/application/first_time_language_page_controller.", "routes.h"),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def unit_of(path):
    """The layer index and unit name of a path relative to the root, or None."""
    best = None
    for index, (name, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > len(best[2])):
                best = (index, name, prefix)
    if best is None:
        return None
    index, name, prefix = best
    return index, prefix if name == SEPARATE_LAYER else name


def describe(path):
    found = unit_of(path)
    if found is None:
        return "no layer"
    index, unit = found
    name = LAYERS[index][0]
    return name if unit == name else f"{name}: {unit.rstrip('/')}"


def first_match(rules, source, target):
    for rule in rules:
        if source.startswith(rule[0]) and target.startswith(rule[1]):
            return rule
    return None


def resolve(root, including, included):
    """The included file relative to the root when it is one of the root's files."""
    for base in (os.path.dirname(including), ""):
        candidate = os.path.normpath(os.path.join(base, included))
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def source_files(root):
    for directory, subdirectories, files in os.walk(root):
        subdirectories.sort()
        for file in sorted(files):
            if file.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")


def check(root, shown_root):
    faults = []
    used_exceptions = set()
    for path in source_files(root):
        source = unit_of(path)
        if source is None:
            faults.append(f"{shown_root}/{path}: is in no layer; add its folder to LAYERS in tools/check_include_directions.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as stream:
            lines = stream.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = resolve(root, path, match.group(1))
            if included is None:
                continue  # a system, Qt or generated header
            target = unit_of(included)
            if target is None:
                continue  # reported once as a file in no layer
            why = None
            denied = first_match(DENIED, path, included)
            if denied:
                why = denied[2]
            elif target[0] > source[0]:
                why = "points up the layers"
            elif target[0] == source[0] and LAYERS[source[0]][0] == SEPARATE_LAYER and target[1] != source[1]:
                why = "one feature reaches into another; go through a hook that app/ installs"
            if why is None:
                continue
            exception = first_match(KNOWN_EXCEPTIONS, path, included)
            if exception and not denied:
                used_exceptions.add(exception)
                continue
            faults.append(f"{shown_root}/{path}:{number}: includes {included}: "
                          f"{describe(path)} -> {describe(included)}: {why}")
    for exception in KNOWN_EXCEPTIONS:
        if exception not in used_exceptions:
            faults.append(f"known exception {exception[0]} -> {exception[1]} is no longer used; "
                          f"take it off KNOWN_EXCEPTIONS in tools/check_include_directions.py")
    return faults


def shown(root):
    """The root as the fault lines name it: from the repository when it lies inside it."""
    repository = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    absolute = os.path.abspath(root)
    inside = os.path.commonpath([repository, absolute]) == repository
    return os.path.relpath(absolute, repository) if inside else absolute


def main():
    default_root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "app", "src")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=default_root, help="the source folder (default: app/src)")
    arguments = parser.parse_args()
    root = os.path.normpath(arguments.root)
    if not os.path.isdir(root):
        parser.error(f"{root} is not a folder")
    faults = check(root, shown(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order (docs/decisions.md, Layers)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
