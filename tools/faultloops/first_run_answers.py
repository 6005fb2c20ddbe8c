#!/usr/bin/env python3
"""First runs of a returning player whose profile reads are answered only in part, and crowds of
first runs at once, against the reference server.

Partial answers: a loopback proxy in front of the game server fails every read of one profile key in
one way (in transport: the connection closed, reset, or hung past the client's time-out; or as a
reply that is not an answer: 500, 429, 503, a body that is not JSON, result 0 without the value) for
a while and then lets it through. `rollway-sim boot` on a fresh data folder must end with the whole
profile and the first-run marker 1 (the read is asked again until it is answered); when the key fails
for the whole run, the marker must stay 0 and the next start (the proxy healed) must finish the first
run with the whole profile; the server must hold every value throughout.

Crowds: N first runs at once straight against the server: every one must end with the whole
profile and the marker 1.

    tools/faultloops/first_run_answers.py [--crowd 64] [--keys all|few]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import tempfile
import threading

import common
import refserver
from loopback import MODES, Proxy
from refserver import PROFILE


def boot(server, game_url, data_dir, seconds):
    args = server.boot_args(data_dir, seconds)
    args[args.index(f'gameServer.ipPort={server.game_url}')] = f'gameServer.ipPort={game_url}'
    outcome = common.run(args, seconds + 60)
    fault = outcome.fault(ok_codes=(0,))
    if fault:
        return None, [fault + ' ' + outcome.err[-400:]]
    return json.loads(outcome.out), []


def lost(report):
    return [f'{k}: {report.get(k)} instead of {v}' for k, v in PROFILE.items() if report.get(k) != v]


def partial_case(server, folder, key, mode, heals):
    """One key failing in one way; heals: it is let through 2 s into the run (else never in it)."""
    proxy = Proxy(server.game_url)
    try:
        return partial_run(server, proxy, folder, key, mode, heals)
    finally:
        proxy.stop()


def partial_run(server, proxy, folder, key, mode, heals):
    data_dir = tempfile.mkdtemp(prefix=f'{key}-{mode}-', dir=folder)
    proxy.failing[key] = mode
    timer = None
    if heals:
        timer = threading.Timer(2.0, lambda: proxy.failing.pop(key, None))
        timer.start()
    problems = []
    report, faults = boot(server, proxy.url, data_dir, 12 if heals else 6)
    if timer:
        timer.join()
    proxy.failing.pop(key, None)
    problems += faults
    if report is not None:
        if heals:
            problems += lost(report)
            if report.get('isNewInstallMarker') != 1:
                problems.append('the first run did not complete')
        elif report.get('isNewInstallMarker') != 0:
            problems.append('the first run completed with a read unanswered')
    if not heals:
        report, faults = boot(server, proxy.url, data_dir, 6)
        problems += ['next start ' + p for p in faults]
        if report is not None:
            problems += ['next start ' + p for p in lost(report)]
            if report.get('isNewInstallMarker') != 1:
                problems.append('the next start did not complete the first run')
    problems += ['server ' + p for p in lost(server.values())]
    shutil.rmtree(data_dir, ignore_errors=True)
    return problems


def crowd(server, folder, count):
    def one(i):
        data_dir = os.path.join(folder, f'crowd-{i}')
        report, faults = boot(server, server.game_url, data_dir, 15)
        problems = faults
        if report is not None:
            problems += lost(report)
            if report.get('isNewInstallMarker') != 1:
                problems.append('the first run did not complete')
        return problems

    with concurrent.futures.ThreadPoolExecutor(count) as pool:
        return list(pool.map(one, range(count)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--crowd', type=int, default=64)
    parser.add_argument('--keys', choices=['all', 'few'], default='all')
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    folder = tempfile.mkdtemp(prefix='rollway-firstrun-')
    server = refserver.RefServer(folder)
    tally = common.Tally('first runs with partial answers and crowds')
    lost_values = 0
    try:
        keys = list(PROFILE) if args.keys == 'all' else ['curLevelID', 'goldCnt']
        cases = [(k, m, h) for k in keys for m in MODES for h in (True, False)]
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            results = pool.map(lambda c: (c, partial_case(server, folder, *c)), cases)
            for (key, mode, heals), problems in results:
                lost_values += sum(1 for p in problems if 'instead of' in p)
                tally.add(f'{key} {mode} {"healed" if heals else "for the whole run"}', '; '.join(problems))
        for i, problems in enumerate(crowd(server, folder, args.crowd)):
            lost_values += sum(1 for p in problems if 'instead of' in p)
            tally.add(f'crowd first run {i}', '; '.join(problems))
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print(f'lost profile values: {lost_values}')
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
