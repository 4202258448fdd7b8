#!/usr/bin/env python3
"""Writes the guide's sample measurements, the files its screenshots show.

  bedroom-night.txt  one night in a bedroom, 22:00 to 07:00, a sample every 20 s: the bedside lamp
                     raises the electric field until it is switched off, a night storage heater
                     switches the magnetic field on and off by its thermostat; three comments.
  walk.txt           a 21-minute walk measured along the track of ../gpx/run_gpxtpx.gpx (same
                     times, UTC), a sample every 2 s.
  bedroom.6PM        six places in a bedroom measured once: electric and magnetic field.

The numbers come from a fixed seed, so a re-run writes the same bytes.
"""
import math
import os
import random

here = os.path.dirname(os.path.abspath(__file__))


def num(v, places):
    return f"{v:.{places}f}".replace(".", ",")


def stamp(day, month, year, seconds):
    day += seconds // 86400
    seconds %= 86400
    h, m, s = seconds // 3600, seconds // 60 % 60, seconds % 60
    return f"{day:02d}.{month:02d}.{year:04d};{h:02d}:{m:02d}:{s:02d},0"


def write(name, text):
    with open(os.path.join(here, name), "wb") as f:
        f.write(text.encode("utf-8"))


def night():
    rnd = random.Random(7)
    rows = ["EBr Date;E-Feld;B-Feld;User"]
    start = 22 * 3600
    lamp_off = 23 * 3600 + 12 * 60
    comments = {lamp_off: "CBedside lamp off", 86400 + 6 * 3600 + 40 * 60: "CAlarm clock, lamp on"}
    heater = False
    heard = False
    next_switch = start + 40 * 60
    for t in range(start, 86400 + 7 * 3600 + 1, 20):
        if t >= next_switch:
            heater = not heater
            if heater and not heard and t > 86400 + 3600:
                comments[t] = "CHeater clicks on"
                heard = True
            next_switch = t + (rnd.randint(35, 70) if heater else rnd.randint(25, 60)) * 60
        lamp = t < lamp_off or t >= 86400 + 6 * 3600 + 40 * 60
        e = (0.9 if lamp else 0.11) + rnd.gauss(0, 0.02 if not lamp else 0.06)
        b = 28 + 6 * math.sin(t / 3000) + rnd.gauss(0, 1.5) + (130 + rnd.gauss(0, 4) if heater else 0)
        remark = comments.get(t, "")
        rows.append(f"{stamp(14, 3, 2024, t)};{num(max(e, 0.01), 3)};{num(max(b, 1), 1)};{remark}")
    write("bedroom-night.txt", "\r\n".join(rows) + "\r\n")


def walk():
    rnd = random.Random(11)
    rows = ["EBr Date;E-Feld;B-Feld;User"]
    start = 21 * 3600 + 24 * 60 + 20
    end = 21 * 3600 + 45 * 60 + 16
    for t in range(start, end + 1, 2):
        k = (t - start) / (end - start)
        # An overhead line crosses the way a third of the way along.
        line = math.exp(-((k - 0.33) / 0.04) ** 2)
        e = 0.4 + 6 * line + rnd.gauss(0, 0.1)
        b = 40 + 900 * line + 60 * math.exp(-((k - 0.75) / 0.05) ** 2) + rnd.gauss(0, 5)
        remark = "CUnder the overhead line" if t == start + 2 * round(0.33 * (end - start) / 2) else ""
        rows.append(f"{stamp(19, 1, 2015, t)};{num(max(e, 0.01), 3)};{num(max(b, 1), 1)};{remark}")
    write("walk.txt", "\r\n".join(rows) + "\r\n")


def places():
    rows = ["EB;Point;E-Feld;B-Feld;"]
    for i, (e, b) in enumerate([(0.12, 18), (0.35, 24), (1.8, 35), (0.25, 140), (0.09, 62), (0.15, 21)]):
        rows.append(f"{i + 1};P{i + 1};{num(e, 2)};{num(b, 1)}")
    write("bedroom.6PM", "\r\n".join(rows) + "\r\n")


night()
walk()
places()
