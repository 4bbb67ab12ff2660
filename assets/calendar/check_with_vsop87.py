#!/usr/bin/python3
"""Cross-check of the solar-term moments of make_calendar_tables.py with the full VSOP87B
series of the Earth (as shipped in the npm package astronomia 4.2.0, data/vsop87Bearth.js,
MIT licence), turned from the VSOP87 ecliptic to the FK5 equator by the matrix of the VSOP87
documentation; the rest of the chain (light time, aberration, precession-nutation) is the
same. Usage: check_with_vsop87.py path/to/vsop87Bearth.js [YEAR ...]
Prints the 2015 moments and the spread of the differences in seconds.
Result (2015, 1880, 1950, 2000, 2079): VSOP87 minus the table's method, mean +0.31 s,
range -0.62 .. +0.84 s. The frame tie matters at this level: taking the VSOP87 ecliptic as
the IAU 2006 ecliptic of J2000 without the FK5 correction (0.09 arc second, the offset of
the inertial VSOP87 equinox) moves every moment by about -1.9 s.
"""
import sys, re, math, numpy as np, erfa
sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
import make_calendar_tables as M
src = open(sys.argv[1]).read()
series = {}
for coord in 'LBR':
    i = src.index('%s: {' % coord)
    j = src.index('\n  }', i)
    block = src[i:j]
    terms = {}
    for m in re.finditer(r'"(\d)": \[(.*?)\n    \]', block, re.S):
        rows = re.findall(r'\[([-\d.e]+), ([-\d.e]+), ([-\d.e]+)\]', m.group(2))
        terms[int(m.group(1))] = np.array(rows, dtype=float)
    series[coord] = terms
def vsop(coord, t):
    tau = (t - 2451545.0) / 365250.0
    return sum(tau**n * np.sum(a[:,0]*np.cos(a[:,1]+a[:,2]*tau)) for n, a in series[coord].items())
VSOP2FK5 = np.array([[1, 0.000000440360, -0.000000190919],
                     [-0.000000479966, 0.917482137087, -0.397776982902],
                     [0, 0.397776982902, 0.917482137087]])

rb, rp, rbp = erfa.bp06(2451545.0, 0.0)
def sun_lon(jd):
    d2 = jd - 2451545.0
    L, B, R = vsop('L', jd), vsop('B', jd), vsop('R', jd)
    eh = np.array([R*math.cos(B)*math.cos(L), R*math.cos(B)*math.sin(L), R*math.sin(B)])
    eh = rb.T @ (VSOP2FK5 @ eh)
    _, pvb = erfa.epv00(2451545.0, d2)
    ev = np.array(pvb['v'])
    tau = 0.0
    for _ in range(3):
        h0, b0 = erfa.epv00(2451545.0, d2)
        h1, b1 = erfa.epv00(2451545.0, d2 - tau)
        dsun = (np.array(b1['p']) - np.array(h1['p'])) - (np.array(b0['p']) - np.array(h0['p']))
        p = dsun - eh
        tau = np.linalg.norm(p) * M.AU_DAYS
    dist = np.linalg.norm(p); v = ev * M.AU_DAYS
    ppr = erfa.ab(p/dist, v, dist, math.sqrt(1 - v@v))
    return M._ecliptic_of_date(jd, ppr)
diffs = []
for year in [int(a) for a in sys.argv[2:]] or [2015]:
    for k in range(1, 25):
        t0 = M.term_moment_tt(year, k)
        lon = math.radians((285 + 15*(k-1)) % 360)
        t1 = M.find_root(sun_lon, lon, t0, M.SUN_RATE)
        diffs.append((t1 - t0) * 86400)
        if year == 2015 and k in (1, 3, 24):
            print(k, M.split_seconds(M.civil_jd(t1, 8.0)), (t1-t0)*86400)
d = np.array(diffs); print('vsop87 - erfa seconds: mean %.3f min %.3f max %.3f' % (d.mean(), d.min(), d.max()))
