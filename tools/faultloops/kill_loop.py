#!/usr/bin/env python3
"""SIGKILL at random moments of rollway-sim boot against the reference server, in first runs and
in ordinary runs, as a phone kills an app.

The server holds a returning player's profile. After every kill: the store must pass SQLite's
integrity check; the server must still hold every value; a store whose first-run marker is 1 must
hold every value the server has; an ordinary run's store must keep every value. Every few kills a
run that is not killed must show the whole profile. A value that differs anywhere is a lost value.

    tools/faultloops/kill_loop.py [--kills N] [--workers W] [--seed S]
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import tempfile
import time

import common
import refserver
from refserver import PROFILE


def lost(expected, actual):
    return [f'{k}: {actual.get(k)} instead of {v}' for k, v in expected.items() if actual.get(k) != v]


def killed_boot(server, data_dir, rng):
    proc = subprocess.Popen(server.boot_args(data_dir, 4), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, env=common.SANITIZER_ENV)
    time.sleep(rng.uniform(0.0, 3.0))
    proc.kill()
    proc.wait()


def full_boot(server, data_dir):
    import json
    outcome = common.run(server.boot_args(data_dir, 3), 60)
    fault = outcome.fault(ok_codes=(0,))
    if fault:
        return [fault]
    report = json.loads(outcome.out)
    problems = lost(PROFILE, report)
    if report.get('isNewInstallMarker') != 1:
        problems.append('the first run did not complete')
    return problems


def check_after_kill(server, data_dir, ordinary):
    problems = []
    values, marker, integrity = refserver.store_values(data_dir)
    if integrity != 'ok':
        problems.append(f'store damaged: {integrity}')
    problems += ['server ' + p for p in lost(PROFILE, server.values())]
    if ordinary and marker != 1:
        problems.append(f'an ordinary run left the marker at {marker}')
    if marker == 1:
        problems += ['store ' + p for p in lost(PROFILE, values)]
    return problems


def worker(index, kills, seed, first_share):
    rng = random.Random(seed * 7919 + index)
    kill_tally = common.Tally(f'worker {index}')
    lost_values = 0
    folder = tempfile.mkdtemp(prefix='rollway-kill-')
    server = refserver.RefServer(folder)
    try:
        first_kills = int(kills * first_share)
        data_dir = None
        # First runs: chains of five kills on one data folder, then a run that completes.
        for i in range(first_kills):
            if i % 5 == 0:
                data_dir = os.path.join(folder, f'first-{i}')
            killed_boot(server, data_dir, rng)
            problems = check_after_kill(server, data_dir, ordinary=False)
            if i % 5 == 4:
                problems += ['next run ' + p for p in full_boot(server, data_dir)]
                shutil.rmtree(data_dir, ignore_errors=True)
            lost_values += sum(1 for p in problems if 'instead of' in p)
            kill_tally.add(f'first-run kill {i}', '; '.join(problems))
        # Ordinary runs on a store whose first run completed.
        data_dir = os.path.join(folder, 'ordinary')
        setup = full_boot(server, data_dir)
        if setup:
            kill_tally.add('ordinary setup', '; '.join(setup))
        for i in range(kills - first_kills):
            killed_boot(server, data_dir, rng)
            problems = check_after_kill(server, data_dir, ordinary=True)
            if i % 10 == 9:
                problems += ['next run ' + p for p in full_boot(server, data_dir)]
            lost_values += sum(1 for p in problems if 'instead of' in p)
            kill_tally.add(f'ordinary kill {i}', '; '.join(problems))
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return kill_tally, lost_values


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--kills', type=int, default=1000)
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--seed', type=int, default=19)
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    per_worker = [args.kills // args.workers + (1 if i < args.kills % args.workers else 0)
                  for i in range(args.workers)]
    total = common.Tally('SIGKILL during first and ordinary runs (kills)')
    lost_values = 0
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        for tally, lost_count in pool.map(lambda i: worker(i, per_worker[i], args.seed, 0.5), range(args.workers)):
            total.tried += tally.tried
            total.failed += tally.failed
            lost_values += lost_count
    print(f'lost profile values: {lost_values}')
    return total.report()


if __name__ == '__main__':
    raise SystemExit(main())
