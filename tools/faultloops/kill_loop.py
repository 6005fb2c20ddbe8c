#!/usr/bin/env python3
"""SIGKILL at random moments of rollway-sim boot against the reference server, in first runs and
in ordinary runs, as a phone kills an app.

The server holds a returning player's profile. After every kill: the store must pass SQLite's
integrity check; the server must still hold every value; a store whose first-run marker is 1 must
hold every value the server has; an ordinary run's store must keep every value. Every few kills a
run that is not killed must show the whole profile. A value that differs anywhere is a lost value.

A share of the ordinary kills (--vote-share) come during a vote: the killed boot casts 1-3 votes 2 s
in and is killed between 1.5 and 3 s, before the vote, while it is journalled and sent, or after its
answer. The next start then completes, and after it the journal must be empty and the web account
server's counted total must equal the score spent (the starting score minus the store's; the votes
cast and the game server's copy of the score agree): a vote counted twice or a score spent and not
counted is a fault.

    tools/faultloops/kill_loop.py [--kills N] [--workers W] [--seed S] [--vote-share F]
"""
import argparse
import concurrent.futures
import json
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


COUNTRY = 103
START_SCORE = 5555  # room for every vote of a long loop; unlike any default too


def killed_boot(server, data_dir, rng, votes=0):
    args = server.boot_args(data_dir, 4) + (['--vote', f'{COUNTRY}:{votes}'] if votes else [])
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, env=common.SANITIZER_ENV)
    time.sleep(rng.uniform(1.5, 3.0) if votes else rng.uniform(0.0, 3.0))
    proc.kill()
    proc.wait()


def full_boot(server, data_dir, expected):
    outcome = common.run(server.boot_args(data_dir, 3), 60)
    fault = outcome.fault(ok_codes=(0,))
    if fault:
        return [fault]
    report = json.loads(outcome.out)
    problems = lost(expected, report)
    if report.get('isNewInstallMarker') != 1:
        problems.append('the first run did not complete')
    return problems


def check_after_kill(server, data_dir, ordinary, expected):
    problems = []
    values, marker, integrity = refserver.store_values(data_dir)
    if integrity != 'ok':
        problems.append(f'store damaged: {integrity}')
    problems += ['server ' + p for p in lost(expected, server.values())]
    if ordinary and marker != 1:
        problems.append(f'an ordinary run left the marker at {marker}')
    if marker == 1:
        problems += ['store ' + p for p in lost(expected, values)]
    return problems


def check_votes(server, data_dir):
    """After a start that completed: (problems, the store's score, lost score, double-counted score)."""
    rows, _ = refserver.store_rows(data_dir)
    problems = []
    journal = rows.get('voteJournal') or '[]'
    if json.loads(journal) != []:
        problems.append(f'the journal still holds {journal}')
    score = rows.get('contributionScore', START_SCORE)
    spent, counted = START_SCORE - score, server.vote_total(COUNTRY)
    if rows.get('haveVoteCnt', 0) != spent:
        problems.append(f'votes cast {rows.get("haveVoteCnt")} but score spent {spent}')
    if server.values().get('contributionScore') != score:
        problems.append(f'contributionScore: {server.values().get("contributionScore")} on the game server, '
                        f'{score} in the store')
    if counted != spent:
        problems.append(f'counted {counted} for score spent {spent}')
    return problems, score, max(0, spent - counted), max(0, counted - spent)


def worker(index, kills, seed, first_share, vote_share):
    rng = random.Random(seed * 7919 + index)
    kill_tally = common.Tally(f'worker {index}')
    lost_values = 0
    votes = {'kills': 0, 'lost': 0, 'doubled': 0, 'spent': 0}
    folder = tempfile.mkdtemp(prefix='rollway-kill-')
    expected = dict(PROFILE, contributionScore=START_SCORE)
    server = refserver.RefServer(folder, expected, settings=['server.votesPerMinute=0'])
    try:
        first_kills = int(kills * first_share)
        data_dir = None
        # First runs: chains of five kills on one data folder, then a run that completes.
        for i in range(first_kills):
            if i % 5 == 0:
                data_dir = os.path.join(folder, f'first-{i}')
            killed_boot(server, data_dir, rng)
            problems = check_after_kill(server, data_dir, ordinary=False, expected=expected)
            if i % 5 == 4:
                problems += ['next run ' + p for p in full_boot(server, data_dir, expected)]
                shutil.rmtree(data_dir, ignore_errors=True)
            lost_values += sum(1 for p in problems if 'instead of' in p)
            kill_tally.add(f'first-run kill {i}', '; '.join(problems))
        # Ordinary runs on a store whose first run completed.
        data_dir = os.path.join(folder, 'ordinary')
        setup = full_boot(server, data_dir, expected)
        if setup:
            kill_tally.add('ordinary setup', '; '.join(setup))
        for i in range(kills - first_kills):
            if rng.random() < vote_share:
                # The score may be spent or not yet: it is judged by the votes counted instead.
                cast = rng.randint(1, 3)
                killed_boot(server, data_dir, rng, cast)
                others = {k: v for k, v in expected.items() if k != 'contributionScore'}
                problems = check_after_kill(server, data_dir, ordinary=True, expected=others)
                problems += ['next run ' + p for p in full_boot(server, data_dir, others)]
                found, expected['contributionScore'], lost_now, doubled_now = check_votes(server, data_dir)
                problems += found
                votes['kills'] += 1
                votes['lost'] += lost_now
                votes['doubled'] += doubled_now
                lost_values += sum(1 for p in problems if 'instead of' in p)
                kill_tally.add(f'ordinary kill {i} during a vote of {cast}', '; '.join(problems))
                continue
            killed_boot(server, data_dir, rng)
            problems = check_after_kill(server, data_dir, ordinary=True, expected=expected)
            if i % 10 == 9:
                problems += ['next run ' + p for p in full_boot(server, data_dir, expected)]
            lost_values += sum(1 for p in problems if 'instead of' in p)
            kill_tally.add(f'ordinary kill {i}', '; '.join(problems))
        votes['spent'] = START_SCORE - expected['contributionScore']
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return kill_tally, lost_values, votes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--kills', type=int, default=1000)
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--seed', type=int, default=19)
    parser.add_argument('--vote-share', type=float, default=0.25,
                        help='the share of the ordinary kills that come during a vote')
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    per_worker = [args.kills // args.workers + (1 if i < args.kills % args.workers else 0)
                  for i in range(args.workers)]
    total = common.Tally('SIGKILL during first and ordinary runs (kills)')
    lost_values = 0
    votes = {'kills': 0, 'lost': 0, 'doubled': 0, 'spent': 0}
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        for tally, lost_count, worker_votes in pool.map(
                lambda i: worker(i, per_worker[i], args.seed, 0.5, args.vote_share), range(args.workers)):
            total.tried += tally.tried
            total.failed += tally.failed
            lost_values += lost_count
            for k in votes:
                votes[k] += worker_votes[k]
    print(f'kills during a vote: {votes["kills"]}, score spent and counted: {votes["spent"]}')
    print(f'lost profile values: {lost_values}, lost score: {votes["lost"]}, double-counted score: {votes["doubled"]}')
    return total.report()


if __name__ == '__main__':
    raise SystemExit(main())
