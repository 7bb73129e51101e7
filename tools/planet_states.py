#!/usr/bin/env python3
"""Heliocentric state vectors of the planets for the date of the catalogue's Mercury vector.

The elements are JPL's mean orbital elements of the planets (J2000 ecliptic and equinox,
epoch J2000, with their centennial rates), from the Solar System Dynamics group's table
"Planetary Mean Orbits (J2000)". Positions and velocities are Keplerian, turned into the
equatorial frame (obliquity 23.43928 degrees) in which the Mercury vector is given. Mercury
comes back to the same place every orbit, so the vector fixes the date only up to whole
Mercury years: the date taken is the closest match within three years of J2000, the epoch of
the elements, where they are most accurate.

    python3 tools/planet_states.py
"""
import math

AU = 1.495978707e11
GM_SUN = 6.67e-11 * 1.989e30  # the catalogue's G and solar mass, so the orbits close in the simulation
OBLIQUITY = math.radians(23.43928)
MERCURY = (4.8596e10, -2.9260e10, -2.0670e10)

# a (AU), e, i, node, long. perihelion, mean longitude (degrees); rates per Julian century
# (AU, 1, arcseconds).
ELEMENTS = {
    "Mercury": ((0.38709893, 0.20563069, 7.00487, 48.33167, 77.45645, 252.25084),
                (0.00000066, 0.00002527, -23.51, -446.30, 573.57, 538101628.29)),
    "Venus": ((0.72333199, 0.00677323, 3.39471, 76.68069, 131.53298, 181.97973),
              (0.00000092, -0.00004938, -2.86, -996.89, -108.80, 210664136.06)),
    "Earth": ((1.00000011, 0.01671022, 0.00005, -11.26064, 102.94719, 100.46435),
              (-0.00000005, -0.00003804, -46.94, -18228.25, 1198.28, 129597740.63)),
    "Mars": ((1.52366231, 0.09341233, 1.85061, 49.57854, 336.04084, 355.45332),
             (-0.00007221, 0.00011902, -25.47, -1020.19, 1560.78, 68905103.78)),
    "Jupiter": ((5.20336301, 0.04839266, 1.30530, 100.55615, 14.75385, 34.40438),
                (0.00060737, -0.00012880, -4.15, 1217.17, 839.93, 10925078.35)),
    "Saturn": ((9.53707032, 0.05415060, 2.48446, 113.71504, 92.43194, 49.94432),
               (-0.00301530, -0.00036762, 6.11, -1591.05, -1948.89, 4401052.95)),
    "Uranus": ((19.19126393, 0.04716771, 0.76986, 74.22988, 170.96424, 313.23218),
               (0.00152025, -0.00019150, -2.09, -1681.40, 1312.56, 1542547.79)),
    "Neptune": ((30.06896348, 0.00858587, 1.76917, 131.72169, 44.97135, 304.88003),
                (-0.00125196, 0.0000251, -3.64, -151.25, -844.43, 786449.21)),
    "Pluto": ((39.48168677, 0.24880766, 17.14175, 110.30347, 224.06676, 238.92881),
              (-0.00076912, 0.00006465, 11.07, -37.33, -132.25, 522747.90)),
}


def elements_at(name, t):
    base, rate = ELEMENTS[name]
    a = base[0] + rate[0] * t
    e = base[1] + rate[1] * t
    angles = [math.radians(base[k] + rate[k] * t / 3600.0) for k in range(2, 6)]
    return a, e, *angles


def state(name, t):
    a, e, i, node, peri, mean_long = elements_at(name, t)
    w = peri - node
    m = math.remainder(mean_long - peri, 2 * math.pi)
    big_e = m
    for _ in range(50):
        big_e -= (big_e - e * math.sin(big_e) - m) / (1 - e * math.cos(big_e))
    a_m = a * AU
    n = math.sqrt(GM_SUN / a_m**3)
    x, y = a_m * (math.cos(big_e) - e), a_m * math.sqrt(1 - e * e) * math.sin(big_e)
    edot = n / (1 - e * math.cos(big_e))
    vx, vy = -a_m * math.sin(big_e) * edot, a_m * math.sqrt(1 - e * e) * math.cos(big_e) * edot

    def to_ecliptic(px, py):
        cw, sw, cn, sn, ci, si = math.cos(w), math.sin(w), math.cos(node), math.sin(node), math.cos(i), math.sin(i)
        return ((cw * cn - sw * sn * ci) * px + (-sw * cn - cw * sn * ci) * py,
                (cw * sn + sw * cn * ci) * px + (-sw * sn + cw * cn * ci) * py,
                (sw * si) * px + (cw * si) * py)

    def to_equatorial(v):
        c, s = math.cos(OBLIQUITY), math.sin(OBLIQUITY)
        return (v[0], c * v[1] - s * v[2], s * v[1] + c * v[2])

    return to_equatorial(to_ecliptic(x, y)), to_equatorial(to_ecliptic(vx, vy))


def distance(p, q):
    return math.dist(p, q)


def date_of_mercury():
    best = min((distance(state("Mercury", k / 36525.0)[0], MERCURY), k) for k in range(-1100, 1100))
    lo, hi = best[1] - 1.0, best[1] + 1.0
    for _ in range(60):
        a, b = lo + (hi - lo) / 3, hi - (hi - lo) / 3
        if distance(state("Mercury", a / 36525.0)[0], MERCURY) < distance(state("Mercury", b / 36525.0)[0], MERCURY):
            hi = b
        else:
            lo = a
    return (lo + hi) / 2


def main():
    days = date_of_mercury()
    t = days / 36525.0
    print(f"// {days:.3f} days from J2000 (JD {2451545.0 + days:.3f}); Mercury misses the given vector by"
          f" {distance(state('Mercury', t)[0], MERCURY):.4g} m")
    for name in ELEMENTS:
        p, v = state(name, t)
        print(f"// {name}" + (" (the Earth-Moon barycentre)" if name == "Earth" else ""))
        print(f"{{{p[0]:.6g}, {p[1]:.6g}, {p[2]:.6g}}}, {{{v[0]:.6g}, {v[1]:.6g}, {v[2]:.6g}}}")


if __name__ == "__main__":
    main()
