#!/usr/bin/env python3
"""Whole-process speed of what users and scripts run, beside the Google Benchmark figures, with
ratios to peer libraries where one exists. Nothing here runs in the tests.

    python3 bench/compare.py [--build build] [--cli PATH] [--app PATH] [--runs 5] [--million | --start]

--million adds the large-list figures: a set-up step stores 1,000,000 names for one surname (a
combination run of 1,000 characters), then exports, filters and a generation run at the cap are
measured against their yardsticks (sqlite3 -csv on the same query, libxlsxwriter's constant-memory
mode writing the same rows, the per-name cost of the combination run), with peak memory (max RSS).

--start prints only the app's start to its first window against a bare Qt main window (CPU time,
offscreen; build/bench/bare_window), the runs of the two taken in turn so both meet the same load.

The peers are optional: `npm install --prefix bench/peers` (node and the npm registry needed once;
nothing is fetched while measuring). Without them only our own figures are printed.
Each figure is the best of --runs runs (wall time; CPU time of the child from wait4).
"""
import argparse
import datetime
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
PEERS = HERE / 'peers'
NAME_CHARS = ('明轩子涵浩宇欣怡俊杰思雨梓萱晨阳嘉豪佳琪博文雅静泽天一诺可馨若曦安然睿哲'
              '雪婷志强建华丽娟海波秀英春梅国庆晓东家乐欢宁清风云飞')
SURNAMES = '李王张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗'


def lcg(seed):
    while True:
        seed = (seed * 6364136223846793005 + 1442695040888963407) % 2**64
        yield seed >> 33


def measure(cmd, stdin_path=None, env=None, runs=3, out_path=None):
    """Best wall time and the CPU time of that run, in seconds."""
    best = None
    for _ in range(runs):
        with open(stdin_path or os.devnull, 'rb') as fin, open(out_path or os.devnull, 'wb') as fout:
            start = time.perf_counter()
            p = subprocess.Popen(cmd, stdin=fin, stdout=fout, stderr=subprocess.DEVNULL, env=env)
            _, status, usage = os.wait4(p.pid, 0)
            wall = time.perf_counter() - start
            p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise SystemExit(f'{cmd[0]} failed with {p.returncode}')
        cpu = usage.ru_utime + usage.ru_stime
        if best is None or wall < best[0]:
            best = (wall, cpu)
    return best


def batch_or_processes(cli, command, inputs, lines, to_args, env, runs):
    """(wall, cpu, how) for all lines: one process reading them all when the command has a batch
    form; else one process a line, timed over the first 200 and scaled."""
    probe = subprocess.run([str(cli)] + command, input=lines[0] + '\n', text=True, env=env, capture_output=True)
    # An older build without the batch form takes "-" itself as the query: its answer lacks the line.
    first = lines[0].split()[0]
    if probe.returncode == 0 and (first[:1] if not first.isascii() else first[:4]) in probe.stdout:
        wall, cpu = measure([str(cli)] + command, inputs, env, runs)
        return wall, cpu, 'one process'
    if to_args is None:
        return None
    few = lines[:200]
    wall = cpu = 0.0
    for line in few:
        w, c = measure([str(cli)] + to_args(line), None, env, 1)
        wall, cpu = wall + w, cpu + c
    scale = len(lines) / len(few)
    return wall * scale, cpu * scale, f'a process a query (200 timed, scaled)'


def cpu_per_start(cmd, env, count):
    """Mean CPU time of a start (spawned directly, so no shell or fork of a big parent is counted)."""
    total = 0.0
    for _ in range(count):
        pid = os.posix_spawn(cmd[0], cmd, env,
                             file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
        _, _, usage = os.wait4(pid, 0)
        total += usage.ru_utime + usage.ru_stime
    return total / count


def measure_rss(cmd, env=None, out_path=None):
    """(wall s, CPU s, max RSS MiB) of one run."""
    with open(os.devnull, 'rb') as fin, open(out_path or os.devnull, 'wb') as fout:
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdin=fin, stdout=fout, stderr=subprocess.PIPE, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f'{cmd[:3]} failed: {p.stderr.read().decode(errors="replace")[:300]}')
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def million_names(cli, build, work, env):
    """The large-list figures over 1,000,000 stored names of one surname."""
    db = work / 'million.db'
    # 1,000 characters of GB2312's first level (common characters, all read as names)
    chars = ''.join(bytes([hi, lo]).decode('gb2312') for hi in range(0xB0, 0xD8) for lo in range(0xA1, 0xFF)
                    if not (hi == 0xD7 and lo > 0xF9))[:1000]
    made = measure_rss([str(cli), 'combine', '--surname', '李', '--chars', chars, '--db', str(db)], env)
    count = subprocess.run(['sqlite3', str(db), "SELECT count(*) FROM 生成名字 WHERE 姓氏 = '李'"],
                           capture_output=True, text=True, check=True).stdout.strip()
    print(f'set-up: combine of 1,000 characters stored {count} names: {made[0]:.1f} s wall, {made[1]:.1f} s CPU, '
          f'{made[2]:.0f} MiB; {made[1]:.2f} us CPU a name')
    query = ("SELECT 名字, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分 FROM 生成名字 "
             "WHERE 姓氏 = '李' ORDER BY 评分 DESC, ID")
    peer = measure_rss(['sqlite3', '-csv', str(db), query], env, work / 'peer.csv')
    ours = measure_rss([str(cli), 'export', '--surname', '李', '--format', 'csv', '--out', str(work / 'm.csv'),
                        '--db', str(db)], env)
    print(f'export csv (1M): {ours[1]:.2f} s CPU, {ours[2]:.0f} MiB; sqlite3 -csv {peer[1]:.2f} s CPU, '
          f'{peer[2]:.0f} MiB: {ours[1] / peer[1]:.2f}x (goal <= 1.2x, < 50 MiB)')
    ours = measure_rss([str(cli), 'export', '--surname', '李', '--format', 'txt', '--out', str(work / 'm.txt'),
                        '--db', str(db)], env)
    print(f'export txt (1M): {ours[1]:.2f} s CPU, {ours[2]:.0f} MiB')
    xlsx_peer = build / 'bench/export_peer'
    ours = measure_rss([str(cli), 'export', '--surname', '李', '--format', 'xlsx', '--out', str(work / 'm.xlsx'),
                        '--db', str(db)], env)
    line = f'export xlsx (1M): {ours[1]:.2f} s CPU, {ours[2]:.0f} MiB'
    if xlsx_peer.exists():
        peer = measure_rss([str(xlsx_peer), str(db), '李', str(work / 'peer.xlsx')], env)
        line += (f'; libxlsxwriter constant_memory {peer[1]:.2f} s CPU, {peer[2]:.0f} MiB: '
                 f'{ours[1] / peer[1]:.2f}x (goal <= 1.2x, < 50 MiB)')
    print(line)
    settings = work / 'all.json'
    settings.write_text('{"floor": "-1"}', encoding='utf-8')
    ours = measure_rss([str(cli), 'filter', 'super', '--surname', '李', '--settings', str(settings), '--db', str(db)],
                       env)
    print(f'filter super passing all (1M): {ours[1]:.2f} s CPU, {ours[2]:.0f} MiB (goal < 50 MiB)')
    gen = measure_rss([str(cli), 'generate', '--surname', '王', '--sex', '男', '--length', '3', '--mode', '经典',
                       '--attempts', '1000000', '--seed', '7', '--db', str(db)], env)
    print(f'generate at the cap (1,000,000 attempts over the 1M database): {gen[1]:.1f} s CPU, {gen[2]:.0f} MiB; '
          f'{gen[1]:.2f} us CPU an attempt: {gen[1] / made[1]:.2f}x combine per name (goal <= 1.5x)')


def app_start(app, bare, work, env, runs):
    """The app's start to its first window (offscreen), first and later starts, and its ratio to a bare Qt
    main window: the least CPU time of `runs` starts of each, taken in turn."""
    app_env = dict(env, QT_QPA_PLATFORM='offscreen', DIVUZA_QUIT_WHEN_SHOWN='1',
                   XDG_DATA_HOME=str(work / 'app-data'), XDG_CONFIG_HOME=str(work / 'app-config'))
    first_start = measure([str(app)], None, app_env, 1)
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(measure([str(app)], None, app_env, 1))
        if bare.exists():
            theirs.append(measure([str(bare)], None, app_env, 1))
    cpu = min(c for _, c in ours)
    line = (f'app to its first window (offscreen): first start {first_start[0]:.3f} s, '
            f'later starts {min(w for w, _ in ours):.3f} s wall, {cpu:.3f} s CPU')
    if theirs:
        bare_cpu = min(c for _, c in theirs)
        line += f'; bare Qt main window {bare_cpu:.3f} s CPU: {cpu / bare_cpu:.2f}x (goal <= 2x)'
    print(line)


def write_lines(path, lines):
    path.write_text('\n'.join(lines) + '\n', encoding='utf-8')


def google_benchmark(program, name):
    if not program.exists():
        return None
    out = subprocess.run([str(program), f'--benchmark_filter={name}$', '--benchmark_format=json',
                          '--benchmark_min_time=1'], capture_output=True, text=True, check=True).stdout
    return json.loads(out)['benchmarks'][0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default='build')
    ap.add_argument('--cli')
    ap.add_argument('--app')
    ap.add_argument('--runs', type=int, default=5)
    ap.add_argument('--million', action='store_true', help='add the 1,000,000-name figures (minutes)')
    ap.add_argument('--start', action='store_true', help="only the app's start against a bare Qt window")
    args = ap.parse_args()
    build = pathlib.Path(args.build).resolve()
    cli = pathlib.Path(args.cli or build / 'src/cli/divuza-cli').resolve()
    app = pathlib.Path(args.app or build / 'src/ui/divuza').resolve()
    node = shutil.which('node')
    peers = node and (PEERS / 'node_modules').is_dir()
    if not peers:
        print('(peers not installed: npm install --prefix bench/peers; printing our figures only)')

    work = pathlib.Path(tempfile.mkdtemp(prefix='divuza-compare-'))
    env = dict(os.environ, XDG_DATA_HOME=str(work / 'data'), XDG_CONFIG_HOME=str(work / 'config'),
               XDG_RUNTIME_DIR=str(work / 'run'), LC_ALL='C.UTF-8')
    (work / 'run').mkdir(mode=0o700)
    if args.start:
        app_start(app, build / 'bench/bare_window', work, env, max(args.runs, 10))
        shutil.rmtree(work)
        return
    subprocess.run([str(cli), 'paths'], env=env, stdout=subprocess.DEVNULL, check=True)  # first start: unpack
    if args.million:
        million_names(cli, build, work, env)
        shutil.rmtree(work)
        return

    # 1. Lunar dates of 54,008 consecutive days (1901-02-19 .. 2048-12-31, the range of older builds).
    first = datetime.date(1901, 2, 19)
    days = work / 'days.txt'
    write_lines(days, [(first + datetime.timedelta(n)).isoformat() for n in range(54008)])
    ours = measure([str(cli), 'lunar', '-'], days, env, args.runs, work / 'lunar.ours')
    line = f'lunar - (54,008 days): {ours[0]:.3f} s wall, {ours[1]:.3f} s CPU'
    if peers:
        theirs = measure([node, str(PEERS / 'lunar.js')], days, env, args.runs, work / 'lunar.peer')
        differ = [a.split('\t')[0] for a, b in zip((work / 'lunar.ours').read_text().splitlines(),
                                                  (work / 'lunar.peer').read_text().splitlines()) if a != b]
        line += f'; lunar-javascript {theirs[0]:.3f} s: {theirs[0] / ours[0]:.0f}x (goal >= 50x)'
        if differ:  # 1933-07-22..08-20 is expected: the published month 6 of 1933, kept as data
            line += f'; {len(differ)} dates differ ({differ[0]} .. {differ[-1]})'
    print(line)

    # 1b. The almanac of every day of the calendar (1900-01-31 .. 2100-12-31), one process.
    first = datetime.date(1900, 1, 31)
    almanac_days = work / 'almanac_days.txt'
    write_lines(almanac_days, [(first + datetime.timedelta(n)).isoformat()
                               for n in range((datetime.date(2100, 12, 31) - first).days + 1)])
    ours = measure([str(cli), 'almanac', '-'], almanac_days, env, args.runs)
    print(f'almanac - (73,384 days): {ours[0]:.3f} s wall, {ours[1]:.3f} s CPU (goal < 0.2 s)')

    # 2. Ziwei charts and name scores, 10,000 from one process each.
    rnd = lcg(20)
    charts = work / 'charts.txt'
    write_lines(charts, [f'{1950 + next(rnd) % 80}-{1 + next(rnd) % 12:02d}-{1 + next(rnd) % 28:02d} {next(rnd) % 24}'
                         for _ in range(10000)])
    chart_lines = charts.read_text().splitlines()
    ours = batch_or_processes(cli, ['ziwei', '-'], charts, chart_lines,
                              lambda l: ['ziwei', '--date', l.split()[0], '--hour', l.split()[1]], env, args.runs)
    line = f'ziwei - (10,000 charts): {ours[0]:.3f} s wall, {ours[1]:.3f} s CPU, {ours[2]} (goal < 1 s)'
    if peers:  # iztro takes about 25 ms a chart: time the first 200 and compare per chart
        few = work / 'charts-200.txt'
        write_lines(few, chart_lines[:200])
        theirs = measure([node, str(PEERS / 'ziwei.js')], few, env, 1)
        line += (f'; iztro {theirs[0] / 200 * 1000:.1f} ms a chart (200 in one process): '
                 f'{theirs[0] / 200 / (ours[0] / 10000):.0f}x per chart')
    print(line)
    names = work / 'names.txt'
    name_lines = [SURNAMES[next(rnd) % len(SURNAMES)] + NAME_CHARS[next(rnd) % len(NAME_CHARS)] +
                  NAME_CHARS[next(rnd) % len(NAME_CHARS)] for _ in range(10000)]
    write_lines(names, name_lines)
    for command, one in ((['score', '-'], lambda l: ['score', l]), (['score', '-', '--json'], lambda l: ['score', l, '--json']),
                         (['char', '-'], lambda l: ['char', l]), (['check', '-'], None)):
        ours = batch_or_processes(cli, command, names, name_lines, one, env, args.runs)
        if ours:
            print(f'{" ".join(command)} (10,000 names): {ours[0]:.3f} s wall, {ours[1]:.3f} s CPU, {ours[2]}'
                  + (' (goal < 1 s)' if command[0] == 'score' else ''))

    # 3. Process start.
    true = shutil.which('true')
    print(f'--version: {cpu_per_start([str(cli), "--version"], env, 300) * 1000:.2f} ms CPU a start '
          f'(goal < 5 ms; /bin/true {cpu_per_start([true], env, 300) * 1000:.2f} ms)')
    if app.exists():
        app_start(app, build / 'bench/bare_window', work, env, args.runs)

    # 4. Google Benchmark figures of the core.
    b = google_benchmark(build / 'bench/numerology_bench', 'BM_NamePinyin')
    if b:
        rate = b['items_per_second']
        line = f'namePinyin: {rate / 1e6:.1f} M names/s (goal >= 20 M)'
        if peers:
            many = work / 'many-names.txt'
            write_lines(many, [SURNAMES[next(rnd) % len(SURNAMES)] + NAME_CHARS[next(rnd) % len(NAME_CHARS)] +
                               NAME_CHARS[next(rnd) % len(NAME_CHARS)] for _ in range(200000)])
            with open(many, 'rb') as fin:
                peer = json.loads(subprocess.run([node, str(PEERS / 'pinyin.js')], stdin=fin, capture_output=True,
                                                 check=True).stdout)
            line += f'; pinyin-pro {peer["namesPerSecond"] / 1e6:.2f} M names/s: {rate / peer["namesPerSecond"]:.0f}x (goal >= 30x)'
        print(line)
    b = google_benchmark(build / 'bench/database_bench', 'BM_DuplicateCheckAndInsert5000')
    if b:
        print(f'duplicate check + insert of 5,000 names: {b["real_time"]:.1f} ms (goal < 15 ms)')
    shutil.rmtree(work)


if __name__ == '__main__':
    sys.exit(main())
