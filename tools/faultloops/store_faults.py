#!/usr/bin/env python3
"""The store under outside trouble during play, against the reference server.

Each case has a data folder whose first run completed, and a `rollway-sim boot --buy ITEM` (an item
sold for gold, bought 2.5 s in) followed by a next run that completes:

- locked: a helper process holds `BEGIN EXCLUSIVE` on prefs.db for 0.5-6 s, taken up to 1 s before
  the boot starts or up to 3 s into it, then lets go;
- full (root: the folder is on a 2 MB tmpfs): the disk is filled to the last byte 0-2 s into the
  boot and emptied after it, before the next run.

After the next run the store passes SQLite's integrity check, nothing is pending, and every profile
value is intact in the store and on the game server: the gold is the starting gold, less the price
once when the boot reported the item bought, and then the item is owned in both. A value that
differs is a lost value.

Two games: the desktop game (`rollway --headless --after 3`) started twice at once on one folder:
exactly one runs (exit 0), the other exits with status 3 saying "Rollway is already running", and
the store keeps every value.

    tools/faultloops/store_faults.py [--cases N] [--pairs N] [--workers W] [--seed S]
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import common
import disk_faults
import refserver
from offline_purchase import gold_items
from refserver import PROFILE

GAME = os.path.join(common.BUILD, 'src', 'rollway')
SECONDS = 5  # the purchase at 2.5 s

HOLDER = '''
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], timeout=10, isolation_level=None)
con.execute('BEGIN EXCLUSIVE')
print('held', flush=True)
time.sleep(float(sys.argv[2]))
con.execute('ROLLBACK')
con.close()
'''


def hold(path, seconds):
    """Starts the helper; returns it once it holds the lock."""
    proc = subprocess.Popen([sys.executable, '-c', HOLDER, path, str(seconds)], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    proc.stdout.readline()
    return proc


def judge(server, data_dir, report, item, price):
    """(problems, lost values) after the next run."""
    bought = bool(report and report.get('bought'))
    expected = dict(PROFILE, goldCnt=PROFILE['goldCnt'] - (price if bought else 0))
    rows, integrity = refserver.store_rows(data_dir)
    on_server = server.values()
    problems = [] if integrity == 'ok' else [f'store damaged: {integrity}']
    lost = [f'store {k}: {rows.get(k)} instead of {v}' for k, v in expected.items() if rows.get(k) != v]
    lost += [f'server {k}: {on_server.get(k)} instead of {v}' for k, v in expected.items() if on_server.get(k) != v]
    owned = refserver.stored_list(rows, 'haveMallItemIDList') or []
    listed = (server.list_value('haveMallItemIDList') or '').split(',')
    if bought and item not in owned:
        lost.append(f'store haveMallItemIDList: {owned} without the item bought')
    if bought and str(item) not in listed:
        lost.append(f'server haveMallItemIDList: {listed} without the item bought')
    if not bought and (item in owned or str(item) in listed):
        problems.append('the item is owned though the purchase did not go through')
    if rows.get('pendingPutData'):
        problems.append(f'still pending: {rows["pendingPutData"]}')
    return problems + lost, len(lost)


def run_boot(server, data_dir, item=None, seconds=SECONDS):
    args = server.boot_args(data_dir, seconds) + (['--buy', str(item)] if item else [])
    outcome = common.run(args, seconds + 60)
    fault = outcome.fault(ok_codes=(0,))
    if fault:
        return None, [f'{fault}: {outcome.err[-300:]}']
    try:
        return json.loads(outcome.out), []
    except ValueError:
        return None, [f'no report: {outcome.out[:200]!r}']


def locked_case(index, seed, items, folder):
    rng = random.Random(seed * 7919 + index)
    item, price = rng.choice(items)
    held = rng.uniform(0.5, 6.0)
    before = rng.random() < 0.5
    at = rng.uniform(0.0, 1.0) if before else rng.uniform(0.0, 3.0)
    what = f'locked case {index}: item {item}, held {held:.1f} s from ' + \
        (f'{at:.1f} s before the boot' if before else f'{at:.1f} s into it')
    case_dir = os.path.join(folder, f'locked-{index}')
    os.makedirs(case_dir)
    server = refserver.RefServer(case_dir)
    data_dir = os.path.join(case_dir, 'data')
    try:
        _, problems = run_boot(server, data_dir, seconds=3)
        store = os.path.join(data_dir, 'prefs.db')
        holder = None
        if before:
            holder = hold(store, held + at)
            time.sleep(at)
            report, faults = run_boot(server, data_dir, item)
        else:
            box = {}
            timer = threading.Timer(at, lambda: box.setdefault('holder', hold(store, held)))
            timer.start()
            report, faults = run_boot(server, data_dir, item)
            timer.join()
            holder = box.get('holder')
        if holder:
            holder.wait()
        problems += faults
        _, faults = run_boot(server, data_dir, seconds=3)
        problems += ['next run ' + f for f in faults]
        found, lost = judge(server, data_dir, report, item, price)
        return what, problems + found, lost, bool(report and report.get('bought'))
    finally:
        server.stop()


def full_case(index, seed, items, folder):
    rng = random.Random(seed * 7919 + index + 100000)
    item, price = rng.choice(items)
    at = rng.uniform(0.0, 2.0)
    what = f'full-disk case {index}: item {item}, full {at:.1f} s into the boot'
    case_dir = os.path.join(folder, f'full-{index}')
    os.makedirs(case_dir)
    server = refserver.RefServer(case_dir)
    disk = os.path.join(case_dir, 'disk')
    disk_faults.mount_tmpfs(disk)
    try:
        data_dir = os.path.join(disk, 'data')
        _, problems = run_boot(server, data_dir, seconds=3)
        timer = threading.Timer(at, disk_faults.fill, args=(disk,))
        timer.start()
        report, faults = run_boot(server, data_dir, item)
        timer.join()
        problems += faults
        for name in ('filler', 'filler2'):
            if os.path.exists(os.path.join(disk, name)):
                os.remove(os.path.join(disk, name))
        _, faults = run_boot(server, data_dir, seconds=3)
        problems += ['next run ' + f for f in faults]
        found, lost = judge(server, data_dir, report, item, price)
        return what, problems + found, lost, bool(report and report.get('bought'))
    finally:
        server.stop()
        disk_faults.umount(disk)


def two_games(index, folder):
    case_dir = os.path.join(folder, f'pair-{index}')
    os.makedirs(case_dir)
    server = refserver.RefServer(case_dir)
    data_dir = os.path.join(case_dir, 'data')
    try:
        _, problems = run_boot(server, data_dir, seconds=3)
        args = [GAME, '--headless', '--data', data_dir, '--after', '3',
                '--set', f'gameServer.ipPort={server.game_url}', '--set', f'webAccount.url={server.web_url}',
                '--set', f'bridge.userId={refserver.UID}']
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            outcomes = list(pool.map(lambda _: common.run(args, 60), range(2)))
        codes = sorted(o.code for o in outcomes)
        if codes != [0, 3]:
            problems.append(f'exit statuses {codes} instead of one 0 and one 3')
        second = [o for o in outcomes if o.code == 3]
        if second and 'Rollway is already running' not in second[0].out + second[0].err:
            problems.append('the second game did not say "Rollway is already running"')
        for o in outcomes:
            fault = o.fault(ok_codes=(0, 3))
            if fault:
                problems.append(fault)
        values, _, integrity = refserver.store_values(data_dir)
        if integrity != 'ok':
            problems.append(f'store damaged: {integrity}')
        lost = [f'store {k}: {values.get(k)} instead of {v}' for k, v in PROFILE.items() if values.get(k) != v]
        return f'two games {index}', problems + lost, len(lost), False
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--cases', type=int, default=20, help='locked cases, and as many full-disk cases')
    parser.add_argument('--pairs', type=int, default=10)
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--seed', type=int, default=31)
    args = parser.parse_args()
    for path in (common.SIM, common.SERVER, GAME):
        common.require(path)
    items = gold_items()
    folder = tempfile.mkdtemp(prefix='rollway-store-faults-')
    tally = common.Tally('an outside lock, a full disk and two games on one store (cases)')
    lost = bought = 0
    try:
        jobs = [lambda i=i: locked_case(i, args.seed, items, folder) for i in range(args.cases)]
        if os.geteuid() == 0:
            jobs += [lambda i=i: full_case(i, args.seed, items, folder) for i in range(args.cases)]
        else:
            print('  not root: the full-disk cases are left out', flush=True)
        jobs += [lambda i=i: two_games(i, folder) for i in range(args.pairs)]
        with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
            for what, problems, lost_now, bought_now in pool.map(lambda job: job(), jobs):
                lost += lost_now
                bought += bought_now
                tally.add(what, '; '.join(problems))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f'purchases that went through: {bought}; lost values: {lost}')
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
