#!/usr/bin/env python3
"""Writes the control record fixtures into tests/fixtures/records/.

One 168-byte file per message type, and a few records the program refuses, packed here from
their field values with struct (not with the program's own code), and records.json listing
every file with its field values by their record field names. Both the program's tests and
the web control's tests read them. Run it from anywhere: python3 tools/make_record_fixtures.py
"""
import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "records")

# (name, format, offset) in the order of the record; "32s" texts end with a NUL.
FIELDS = [
    ("controlWindow", "<I", 0), ("messageType", "<i", 4), ("FileTitle", "32s", 8),
    ("colour", "<I", 40), ("bUseBGColour", "<i", 44), ("value", "<f", 48),
    ("parameterId", "<i", 52), ("FillColour", "<I", 56), ("bUseFillColour", "<i", 60),
    ("ScaleView", "<f", 64), ("ViewName", "32s", 68), ("bLogRadius", "<i", 100),
    ("propRadius", "<f", 104), ("propRadius2", "<f", 108), ("ArrowMax", "<f", 112),
    ("LogScale", "<f", 116), ("bDrawOrbits", "<i", 120), ("bRedraw", "<i", 124),
    ("bReadArrowLog", "<i", 128), ("bShowPlanetDetail", "<i", 132), ("bShowPlanetAxis", "<i", 136),
    ("bShowPlanetShadow", "<i", 140), ("bShowPlanetLatLong", "<i", 144), ("bDrawLabels", "<i", 148),
    ("bWindowHeight", "<i", 152), ("nWindowWidth", "<h", 156), ("floatData", "<f", 160),
    ("longData", "<i", 164),
]

# What a control sends with its properties at their defaults, for a document "abc.qw".
DEFAULTS = {
    "controlWindow": 4097, "messageType": -1, "FileTitle": "abc.qw", "colour": 0xFFFFFF,
    "bUseBGColour": 1, "value": 1.0, "parameterId": 0, "FillColour": 0xF0F0F0, "bUseFillColour": 1,
    "ScaleView": 1.0, "ViewName": "", "bLogRadius": 0, "propRadius": 1.0, "propRadius2": 1.0,
    "ArrowMax": 100.0, "LogScale": 0.25, "bDrawOrbits": 1, "bRedraw": 1, "bReadArrowLog": 0,
    "bShowPlanetDetail": 1, "bShowPlanetAxis": 1, "bShowPlanetShadow": 1, "bShowPlanetLatLong": 1,
    "bDrawLabels": 1, "bWindowHeight": 0, "nWindowWidth": 0, "floatData": 1.0, "longData": 1,
}

# name, fields that differ from the defaults, why the program refuses it (None: it does not).
RECORDS = [
    ("data_bar_energy", {"messageType": 0, "colour": 0x00E0FFFF, "FillColour": 0x000080FF}, None),
    ("data_bar_distribution", {"messageType": 1, "longData": 1}, None),
    ("data_bar_graph", {"messageType": 2, "bUseFillColour": 0}, None),
    ("data_bar_attractor", {"messageType": 3, "bUseBGColour": 0}, None),
    ("nothing_to_do", {"messageType": 100}, None),
    ("in_place_tool_bar", {"messageType": 256 + 0x11}, None),
    ("new_view", {"messageType": 512, "ViewName": "orbit", "parameterId": 3, "colour": 0x00402020,
                  "bWindowHeight": 1, "nWindowWidth": 400}, None),
    ("set_view_index", {"messageType": 513, "ViewName": "orbit", "parameterId": 2}, None),
    ("view_options", {"messageType": 514, "bReadArrowLog": 1, "bLogRadius": 1, "propRadius": 2.5,
                      "propRadius2": 0.5, "ArrowMax": 250.0, "LogScale": 0.5, "bDrawOrbits": 0,
                      "bRedraw": 0, "bShowPlanetAxis": 0, "bDrawLabels": 0}, None),
    ("first_view_look", {"messageType": 767, "colour": 0x00102030, "bWindowHeight": 1,
                         "nWindowWidth": -300}, None),
    ("attach_parameter", {"messageType": 768, "ViewName": "speeds", "parameterId": 0x10005,
                          "value": 2.0, "ScaleView": 0.5}, None),
    ("rewind", {"messageType": 769}, None),
    ("linked_text", {"messageType": 770, "parameterId": 7}, None),
    ("data_handle", {"messageType": 771, "parameterId": -1, "ScaleView": 2.0}, None),
    ("view_control", {"messageType": 772, "parameterId": 0, "value": 2.0}, None),
    ("time_773", {"messageType": 773, "parameterId": 10, "bLogRadius": 1}, None),
    ("time_774", {"messageType": 774, "value": 3.0}, None),
    ("time_775", {"messageType": 775, "parameterId": 2, "bLogRadius": 1}, None),
    ("time_776", {"messageType": 776, "value": 0.5}, None),
    ("time_777", {"messageType": 777, "value": 2.0, "bLogRadius": 1}, None),
    ("time_784", {"messageType": 784, "floatData": 20.0, "bLogRadius": 1}, None),
    ("time_785", {"messageType": 785, "parameterId": 1}, None),
    ("time_786", {"messageType": 786, "value": 0.25}, None),
    ("clear_history", {"messageType": 787}, None),
    ("find_document", {"messageType": 1024}, None),
    ("focus_bound", {"messageType": 1025, "FileTitle": ""}, None),
    ("switch_group", {"messageType": 1280, "ViewName": "speeds", "value": 1.0}, None),
    ("bad_title_without_nul", {"messageType": 1024, "FileTitle": "T" * 32}, "text without NUL"),
    ("bad_view_name_without_nul", {"messageType": 514, "ViewName": "V" * 32}, "text without NUL"),
    ("bad_nan_value", {"messageType": 768, "value": "NaN"}, "not a finite number"),
    ("bad_infinite_scale", {"messageType": 771, "ScaleView": "Infinity"}, "not a finite number"),
    ("bad_linked_text_index", {"messageType": 770, "parameterId": 8}, "index out of range"),
    # The Speed slider of the example page at its left end, and what a careless page sends.
    ("bad_time_scaling_zero", {"messageType": 777, "value": 0.0}, "a time the clock cannot run with"),
    ("bad_time_scaling_784_zero", {"messageType": 784, "floatData": 0.0}, "a time the clock cannot run with"),
    ("bad_speed_factor_zero", {"messageType": 768, "parameterId": -1, "value": 0.0},
     "a time the clock cannot run with"),
    ("bad_time_step_1e20", {"messageType": 786, "value": 1e20}, "a time the clock cannot run with"),
]


def number(v):
    return float(v) if not isinstance(v, str) else {"NaN": math.nan, "Infinity": math.inf}[v]


def pack(fields):
    out = bytearray(168)
    for name, fmt, offset in FIELDS:
        v = fields[name]
        if fmt == "32s":
            raw = v.encode("latin-1")
            assert len(raw) <= 32
            out[offset:offset + len(raw)] = raw
        else:
            struct.pack_into(fmt, out, offset, number(v) if fmt == "<f" else v)
    return bytes(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    listing = []
    for name, changes, refused in RECORDS:
        fields = dict(DEFAULTS, **changes)
        with open(os.path.join(OUT, name + ".bin"), "wb") as f:
            f.write(pack(fields))
        listing.append({"name": name, "file": name + ".bin", "refused": refused, "fields": fields})
    with open(os.path.join(OUT, "records.json"), "w") as f:
        json.dump({"recordSize": 168, "records": listing}, f, indent=1)
        f.write("\n")


main()
