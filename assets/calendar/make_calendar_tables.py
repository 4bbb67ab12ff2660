#!/usr/bin/python3
"""Builds the two constant tables of the Chinese calendar (src/core/calendar):

  solar_terms.inc   the moments of the 24 solar terms, Gregorian years 1880-2100,
                    Beijing time (UTC+8), rounded to the nearest second;
  lunar_years.inc   the lunar years 1900-2100: leap month (4 bits, two years a byte,
                    the earlier year in the high half) and a 16-bit word of month lengths
                    (month 1 in bit 15, the leap month right after its regular month,
                    set bit = 30 days).

Run:  /usr/bin/python3 assets/calendar/make_calendar_tables.py   (about 30 s)
Needs Debian python3-erfa (ERFA 2.0, the IAU SOFA routines), python3-numpy and
python3-skyfield (only for the Delta T tables it ships in skyfield/data).

Method
------
Sun.  For a moment t (TT) the Sun's apparent geocentric longitude is computed as an
almanac does it:
  * Earth's heliocentric and barycentric position and velocity from eraEpv00 (the
    VSOP2000-based series of the IAU SOFA collection; about 5 km from DE405 over
    1900-2100, that is 0.007 arc second or 0.2 s of time for a term moment);
  * the Sun's barycentric position at the retarded time t - tau (light time, iterated)
    minus Earth's barycentric position at t;
  * annual aberration from Earth's barycentric velocity (eraAb, relativistic form);
  * frame bias, precession and nutation IAU 2006/2000A (eraPnm06a) to the true equator
    and equinox of date, then the true obliquity (eraObl06 + nutation in obliquity)
    to the true ecliptic of date; the longitude of that vector is the apparent longitude.
A term begins when that longitude reaches a multiple of 15 degrees (小寒 285, 立春 315,
春分 0, 冬至 270 ...). Each moment is found by Newton steps to 1e-8 day (under 0.001 s).

Time scales.  The moment in TT is turned into civil time:
  * 1972 onwards, while the IERS series lasts (skyfield/data/iers.npz, from the IERS
    finals2000A file, to 2023): UTC = TT - 32.184 s - (TAI - UTC), the leap seconds of
    that file, so the moment is exact civil time;
  * 1880-1971: UT1 = TT - Delta T with Delta T interpolated (cubic) in the observed
    half-yearly values of skyfield/data/historic_deltat.npy (the USNO historic series;
    civil time then followed UT within a fraction of a second);
  * after the measured series (late 2023) to 2035: no further leap second (none has been
    announced, and leap seconds end by 2035), so TT - UTC stays 69.184 s;
  * from 2035 on: the last observed Delta T continued by the long-term tidal term of
    Morrison & Stephenson (2004), Delta T = DT0 + 32 ((y - y0)/100)^2 s, DT0 the last
    TT - UT1 of the IERS series and y0 its epoch (about 71 s in 2050, 88 s in 2100). The
    Espenak-Meeus (2006) parabola used before climbed to 93 s in 2050 and already overshoots
    the observed Delta T; this continuation stays close to the widely used published tables.
    (The model gives about 0.4 s more than 69.184 s at 2035.0; moments before 2035 keep the
    leap-second reckoning above.)
    After the measured data the moments are predictions; their error grows from a fraction
    of a second to about a minute by 2100. Only their dates matter for the calendar.
The moment is rounded to the nearest second; the script reports how many moments lie
within 0.01 s of a half second (where rounding is fragile).

Moon and the lunar calendar.  New moons are the moments where the Moon's apparent
geocentric longitude equals the Sun's; the Moon comes from eraMoon98 (the Meeus
ELP-2000/82 truncation, about 10 arc seconds, that is about 20 s in the time of a
new moon), with light time.  The months follow the rules of the Chinese calendar
(GB/T 33661-2017): a month begins on the Beijing-time day of a new moon; the month
that holds the winter solstice (冬至) is month 11; when 13 months lie from one month 11 to
the next, the first of them that holds no principal term (中气, a longitude multiple of
30 degrees) is the leap month and repeats the number of the month before it.
Day boundaries: from 1929 on Beijing time (UTC+8, the meridian of 120 degrees east);
before 1929 the almanacs were reckoned for the meridian of Beijing (116°25' east,
UTC+7:45:40), and the published tables follow them (with UTC+8 there, month starts
in 1914, 1916 and 1920 would move by a day).
Two months start in the published calendar one day away from what this computation
gives, both with a new moon a few minutes from midnight, where the almanac of the time
differed from a modern ephemeris; the published days are kept (PUBLISHED_MONTH_STARTS):
  1906: new moon 1906-04-23 23:52 (Beijing meridian), month 4 begins 1906-04-24;
  1933: new moon 1933-07-23 00:03 (UTC+8), month 6 begins 1933-07-22.
New moons that fall within ten minutes of midnight are listed, since a
less precise Moon could put them on the wrong day.

Checks (printed at the end of every run): the first days of lunar 1900, 1901, 2049, 2057 and
2100 (1900-01-31, 1901-02-19, 2049-02-02, 2057-02-04, 2100-02-09); leap months
2014/9, 2017/6, 2020/4, 2023/2, 2033/11; and the 2015 moments of 小寒, 立春 and 冬至
(00:20:34, 11:58:28, 12:47:57 here; the often-quoted 00:20:25, 11:58:20, 12:47:48 are
about 8 s early). check_with_vsop87.py recomputes the moments with the full VSOP87B series.
The lunar table was compared month by month with two independent sources (see
compare_lunar_table.py and compare_month_starts.py): it equals the published month table
in all 201 years 1900-2100 (new moons closest to midnight after 2049: 2057-09-29 00:00.6,
2089-09-04 00:01, 2097-08-08 00:01.4 Beijing time, all on the published day), and 1901-2049 agrees with an independent VSOP87/ELP computation in every month
start except 1906-04 and 1933-07 above and the 2033 leap month, where that computation
applies an older leap-month rule (leap 7 instead of the published leap 11).
"""
import sys
import math
import os

import numpy as np
import erfa

HERE = os.path.dirname(os.path.abspath(__file__))
SKY = '/usr/lib/python3/dist-packages/skyfield/data/'
AU_DAYS = 499.004783836 / 86400.0  # light time for one au, in days
DJ00 = 2451545.0

# ---------------------------------------------------------------- Delta T

_hist = np.load(SKY + 'historic_deltat.npy')            # [jd_ut, delta_t]
_iers = np.load(SKY + 'iers.npz')
_iers_tt = _iers['tt_jd_minus_arange'] + np.arange(len(_iers['tt_jd_minus_arange']))
_iers_dt = _iers['delta_t_1e7'] / 1e7                  # TT - UT1, seconds
_leap_dates = _iers['leap_dates']                       # JD (UTC) when TAI-UTC steps
_leap_offsets = _iers['leap_offsets']                   # TAI-UTC from that date
IERS_END = _iers_tt[-1]


def _year_of_jd(jd):
    return 2000.0 + (jd - DJ00) / 365.25


def _future_delta_t(jd_tt):
    """Model TT - UT1 after the observed series: the last observed value plus the tidal parabola."""
    y = _year_of_jd(jd_tt)
    u = (y - _year_of_jd(IERS_END)) / 100.0
    return float(_iers_dt[-1]) + 32.0 * u * u


def _cubic(xs, ys, x):
    i = int(np.searchsorted(xs, x)) - 2
    i = max(0, min(i, len(xs) - 4))
    px = xs[i:i + 4]
    py = ys[i:i + 4]
    r = 0.0
    for a in range(4):
        w = 1.0
        for b in range(4):
            if a != b:
                w *= (x - px[b]) / (px[a] - px[b])
        r += w * py[a]
    return r


def tai_minus_utc(jd_utc):
    i = int(np.searchsorted(_leap_dates, jd_utc, side='right')) - 1
    return _leap_offsets[i] if i >= 0 else 10.0


JD_1972 = 2441317.5
JD_2035 = 2464328.5  # 2035-01-01


def tt_minus_civil(jd_tt):
    """Seconds to subtract from TT to get the civil time scale (UTC, or UT1 where UTC is unknown)."""
    if JD_1972 <= jd_tt < JD_2035:
        jd_utc = jd_tt - 69.0 / 86400.0
        return 32.184 + tai_minus_utc(jd_utc)
    if jd_tt < JD_1972:
        return _cubic(_hist[0], _hist[1], jd_tt)
    return _future_delta_t(jd_tt)


def delta_t_ut1(jd_tt):
    if jd_tt < _iers_tt[0]:
        return _cubic(_hist[0], _hist[1], jd_tt)
    if jd_tt <= IERS_END:
        return float(np.interp(jd_tt, _iers_tt, _iers_dt))
    return _future_delta_t(max(jd_tt, JD_2035))

# ---------------------------------------------------------------- Sun and Moon


def _norm(v):
    return math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def _ecliptic_of_date(jd_tt, vec):
    d1, d2 = DJ00, jd_tt - DJ00
    rbpn = erfa.pnm06a(d1, d2)
    _dpsi, deps = erfa.nut06a(d1, d2)
    eps = erfa.obl06(d1, d2) + deps
    p = rbpn @ np.asarray(vec)
    y = p[1] * math.cos(eps) + p[2] * math.sin(eps)
    x = p[0]
    return math.atan2(y, x)


def sun_apparent_longitude(jd_tt):
    d2 = jd_tt - DJ00
    pvh, pvb = erfa.epv00(DJ00, d2)
    eb = np.array(pvb['p'])
    ev = np.array(pvb['v'])
    tau = 0.0
    for _ in range(3):
        h, b = erfa.epv00(DJ00, d2 - tau)
        sun_b = np.array(b['p']) - np.array(h['p'])
        p = sun_b - eb
        tau = _norm(p) * AU_DAYS
    dist = _norm(p)
    v = ev * AU_DAYS  # velocity in units of c
    bm1 = math.sqrt(1.0 - float(v @ v))
    ppr = erfa.ab(p / dist, v, dist, bm1)
    return _ecliptic_of_date(jd_tt, ppr)


def moon_apparent_longitude(jd_tt):
    pv = erfa.moon98(DJ00, jd_tt - DJ00)
    p = np.array(pv['p'])
    tau = _norm(p) * AU_DAYS
    pv = erfa.moon98(DJ00, jd_tt - DJ00 - tau)
    return _ecliptic_of_date(jd_tt, np.array(pv['p']))


def _wrap(a):
    return (a + math.pi) % (2 * math.pi) - math.pi


def find_root(f, target, jd, rate):
    """Newton steps on f(jd) - target (angles, wrapped), rate in rad/day as a first guess."""
    for _ in range(30):
        e = _wrap(f(jd) - target)
        step = -e / rate
        jd += step
        if abs(step) < 1e-8:
            break
        h = 1e-4
        rate = _wrap(f(jd + h) - f(jd - h)) / (2 * h)
    return jd

# ---------------------------------------------------------------- dates


def jd_from_date(y, m, d):
    a, b = erfa.cal2jd(y, m, d)
    return a + b


def date_from_jd(jd):
    y, m, d, fd = erfa.jd2cal(jd, 0.0)
    return int(y), int(m), int(d), float(fd)


SUN_RATE = 2 * math.pi / 365.2422


def term_moment_tt(year, k):
    """TT Julian date of calendar-order term k (1 = 小寒 at 285 degrees) of a Gregorian year."""
    lon = math.radians((285 + 15 * (k - 1)) % 360)
    guess = jd_from_date(year, 1, 6) + (k - 1) * 365.2422 / 24.0
    return find_root(sun_apparent_longitude, lon, guess, SUN_RATE)


def civil_jd(jd_tt, offset_hours):
    return jd_tt - tt_minus_civil(jd_tt) / 86400.0 + offset_hours / 24.0


def split_seconds(jd_local):
    """Rounded local date-time and the distance of the unrounded second from a half second."""
    day0 = math.floor(jd_local - 0.5) + 0.5
    secs = (jd_local - day0) * 86400.0
    frac = secs - math.floor(secs)
    r = int(math.floor(secs + 0.5))
    if r >= 86400:
        day0 += 1
        r -= 86400
    y, m, d, _ = date_from_jd(day0 + 0.25)
    return (y, m, d, r // 3600, (r // 60) % 60, r % 60), abs(frac - 0.5)


def local_day(jd_local):
    """Julian day number of the local civil day containing jd_local."""
    return int(math.floor(jd_local + 0.5))


def meridian_offset(jd_tt):
    # Beijing meridian (116°25' E) before 1929, 120° E from then on.
    return (7 + 45 / 60 + 40 / 3600) if jd_tt < jd_from_date(1929, 1, 1) else 8.0


# computed month start -> published month start (see the notes at the top)
PUBLISHED_MONTH_STARTS = {(1906, 4, 23): (1906, 4, 24), (1933, 7, 23): (1933, 7, 22)}

FIRST_TERM_YEAR, LAST_TERM_YEAR = 1880, 2100
FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR = 1900, 2100

# ---------------------------------------------------------------- tables


def build_terms():
    rows = {}
    fragile = []
    for year in range(FIRST_TERM_YEAR, LAST_TERM_YEAR + 1):
        row = []
        for k in range(1, 25):
            tt = term_moment_tt(year, k)
            (y, m, d, hh, mi, ss), half = split_seconds(civil_jd(tt, 8.0))
            assert y == year, (year, k, y)
            row.append((m, d, hh, mi, ss))
            if half < 0.01:
                fragile.append((year, k, half))
        rows[year] = row
        print('terms', year, file=sys.stderr) if year % 20 == 0 else None
    return rows, fragile


def new_moons(jd_start, jd_end):
    out = []
    # mean new moon near the start (2000-01-06 18:14 UT reference)
    lun = 29.530588861
    n = math.floor((jd_start - 2451550.1) / lun) - 1
    while True:
        guess = 2451550.1 + n * lun
        if guess > jd_end + lun:
            break
        tt = find_root(lambda j: _wrap(moon_apparent_longitude(j) - sun_apparent_longitude(j)), 0.0, guess,
                       2 * math.pi / lun)
        out.append(tt)
        n += 1
    return out


def principal_terms(y0, y1):
    """TT moments of the principal terms (longitudes multiple of 30 deg) from y0 to y1, with longitude."""
    out = []
    for year in range(y0, y1 + 1):
        for k in range(2, 25, 2):  # calendar order: even numbers are the principal terms
            lon = (285 + 15 * (k - 1)) % 360
            out.append((term_moment_tt(year, k), lon))
    return out


def build_lunar_years():
    moons = new_moons(jd_from_date(FIRST_LUNAR_YEAR - 2, 11, 1), jd_from_date(LAST_LUNAR_YEAR + 2, 3, 1))
    zq = principal_terms(FIRST_LUNAR_YEAR - 2, LAST_LUNAR_YEAR + 2)
    moon_days = [local_day(civil_jd(t, meridian_offset(t))) for t in moons]
    for src, dst in PUBLISHED_MONTH_STARTS.items():
        i = moon_days.index(int(jd_from_date(*src) + 0.5))
        moon_days[i] = int(jd_from_date(*dst) + 0.5)
    zq_days = [(local_day(civil_jd(t, meridian_offset(t))), lon) for t, lon in zq]
    close = []
    for t in moons:
        jl = civil_jd(t, meridian_offset(t))
        frac = (jl + 0.5) % 1.0
        mins = min(frac, 1 - frac) * 1440
        if mins < 10:
            close.append((date_from_jd(jl), mins))
    # months: start day, has-principal-term, contains winter solstice
    months = []
    for i in range(len(moon_days) - 1):
        a, b = moon_days[i], moon_days[i + 1]
        terms = [lon for d, lon in zq_days if a <= d < b]
        months.append({'start': a, 'len': b - a, 'zq': bool(terms), 'ws': 270 in terms})
    # number the months between successive winter-solstice months
    ws_idx = [i for i, m in enumerate(months) if m['ws']]
    for w0, w1 in zip(ws_idx, ws_idx[1:]):
        leap_found = (w1 - w0) != 13
        num = 11
        months[w0]['num'], months[w0]['leap'] = 11, False
        for i in range(w0 + 1, w1):
            if not leap_found and not months[i]['zq']:
                leap_found = True
                months[i]['num'], months[i]['leap'] = num, True
                continue
            num = num % 12 + 1
            months[i]['num'], months[i]['leap'] = num, False
    # group by lunar year: a lunar year starts at a month 1 that is not leap
    years = {}
    cur = None
    for m in months:
        if 'num' not in m:
            continue
        if m['num'] == 1 and not m['leap']:
            y, _, _, _ = date_from_jd(m['start'])
            cur = y
            years[cur] = []
        if cur is not None:
            years[cur].append(m)
    table = {}
    for y in range(FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR + 1):
        ms = years[y]
        assert ms[0]['num'] == 1 and ms[-1]['num'] == 12 and not ms[-1]['leap'] or ms[-1]['leap'], y
        leap = 0
        word = 0
        bit = 15
        for m in ms:
            if m['leap']:
                leap = m['num']
            if m['len'] == 30:
                word |= 1 << bit
            else:
                assert m['len'] == 29
            bit -= 1
        table[y] = (leap, word, ms[0]['start'], len(ms))
    return table, close


def write_terms(rows):
    path = os.path.join(HERE, 'solar_terms.inc')
    with open(path, 'w') as f:
        f.write('// Solar term moments %d-%d, Beijing time' % (FIRST_TERM_YEAR, LAST_TERM_YEAR))
        f.write(': {month, day, hour, minute, second} x 24 per year,\n')
        f.write('// calendar order (小寒 first). Generated by assets/calendar/make_calendar_tables.py; do not edit.\n')
        for year in range(FIRST_TERM_YEAR, LAST_TERM_YEAR + 1):
            f.write('{' + ','.join('{%d,%d,%d,%d,%d}' % e for e in rows[year]) + '}, // %d\n' % year)


def write_lunar(table):
    path = os.path.join(HERE, 'lunar_years.inc')
    with open(path, 'w') as f:
        f.write('// Lunar years %d-%d.' % (FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR))
        f.write(' Generated by assets/calendar/make_calendar_tables.py; do not edit.\n')
        f.write('// kLeapNibbles: leap month, two years a byte (earlier year in the high half).\n')
        f.write('// kMonthBits: month lengths, month 1 in bit 15, the leap month after its regular month, 1 = 30 days.\n')
        nib = []
        for y in range(FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR + 1, 2):
            hi = table[y][0]
            lo = table[y + 1][0] if y + 1 <= LAST_LUNAR_YEAR else 0
            nib.append('0x%02X' % (hi << 4 | lo))
        f.write('static const unsigned char kLeapNibbles[%d] = {\n' % len(nib))
        for i in range(0, len(nib), 16):
            f.write('    ' + ', '.join(nib[i:i + 16]) + ',\n')
        f.write('};\n')
        f.write('static const unsigned short kMonthBits[%d] = {\n' % (LAST_LUNAR_YEAR - FIRST_LUNAR_YEAR + 1))
        ys = list(range(FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR + 1))
        for i in range(0, len(ys), 10):
            f.write('    ' + ', '.join('0x%04X' % table[y][1] for y in ys[i:i + 10]) + ', // %d\n' % ys[i])
        f.write('};\n')


def check(rows, table):
    ok = True

    def expect(cond, what):
        nonlocal ok
        print(('ok   ' if cond else 'FAIL ') + what)
        ok = ok and cond
    for yy, first in [(1900, (1900, 1, 31)), (1901, (1901, 2, 19)), (2049, (2049, 2, 2)), (2057, (2057, 2, 4)),
                      (2100, (2100, 2, 9))]:
        got = date_from_jd(table[yy][2])[:3]
        expect(got == first, 'lunar %d-01-01 is %d-%02d-%02d (%d-%02d-%02d)' % ((yy,) + first + got))
    for yy, lm in [(2014, 9), (2017, 6), (2020, 4), (2023, 2), (2033, 11)]:
        expect(table[yy][0] == lm, 'leap month of %d is %d (%d)' % (yy, lm, table[yy][0]))
    for k, name in [(1, 'xiaohan'), (3, 'lichun'), (24, 'dongzhi')]:
        print('2015 %-8s %02d-%02d %02d:%02d:%02d' % ((name,) + rows[2015][k - 1]))
    return ok


def main():
    rows, fragile = build_terms()
    print('%d moments lie within 0.01 s of a half second' % len(fragile), file=sys.stderr)
    table, close = build_lunar_years()
    for (y, m, d, fd), mins in close:
        print('new moon %.2f min from midnight: %d-%02d-%02d' % (mins, y, m, d), file=sys.stderr)
    write_terms(rows)
    write_lunar(table)
    # a plain listing for comparisons: year, leap, month lengths, Gregorian start
    with open(os.path.join(HERE, 'lunar_years.tsv'), 'w') as f:
        f.write('# lunar year\tleap month\tmonth lengths (30/29 in order, leap month after its regular month)\tfirst day\n')
        for yy in range(FIRST_LUNAR_YEAR, LAST_LUNAR_YEAR + 1):
            leap, word, start, n = table[yy]
            lens = ''.join('L' if word >> (15 - i) & 1 else 's' for i in range(n))
            y, m, d, _ = date_from_jd(start)
            f.write('%d\t%d\t%s\t%d-%02d-%02d\n' % (yy, leap, lens, y, m, d))
    if not check(rows, table):
        sys.exit(1)


if __name__ == '__main__':
    main()
