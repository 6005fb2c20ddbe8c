#!/usr/bin/env python3
"""Votes whose "/rank" replies are lost, against the reference server.

A loopback proxy in front of the web account server forwards each vote and then drops its reply
(closes the connection) for the first k attempts of that vote id, k random in 1..5; the server has
counted it at the first. Each case is one `rollway-sim boot --vote COUNTRY:N` on a store whose first
run completed, ending during the retries in one of three ways: its time runs out (a normal exit),
SIGKILL at a random moment, or the server is killed (SIGKILL) at a random moment of the retries and
started again a moment later. Then starts that complete (no vote of their own) follow until the vote
journal is empty, three at most.

After each case: the store passes SQLite's integrity check, the journal is empty, and the web
account server's counted total for the country equals the score the player spent (the starting
score minus the store's score; the store's votes cast say the same, and so does the game server's
copy of the score). More counted than spent is a double count; less is lost score.

    tools/faultloops/lost_votes.py [--cases N] [--workers W] [--seed S]
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import tempfile
import threading
import time

import common
import refserver
from loopback import Proxy
from refserver import PROFILE

COUNTRY = 106
START_SCORE = 100000
VOTE_SECONDS = 8  # the vote at 4 s; four attempts over about 6 s, so the run ends among them
SETTLE_SECONDS = 10


class DropVotes:
    """The proxy's rule: the first `k` attempts of each new vote id lose their reply."""

    def __init__(self):
        self.k = 0
        self.attempts = {}
        self.dropped = 0
        self.lock = threading.Lock()

    def __call__(self, method, path, params):
        if path != '/rank':
            return None
        try:
            vote_id = json.loads(params.get('json', '')).get('voteId', '')
        except ValueError:
            vote_id = ''
        with self.lock:
            if vote_id not in self.attempts:
                self.attempts[vote_id] = [0, self.k]
            entry = self.attempts[vote_id]
            entry[0] += 1
            if entry[0] <= entry[1]:
                self.dropped += 1
                return 'drop'
            return None


def boot_args(server, game, web, data_dir, seconds, vote=None):
    args = server.boot_args(data_dir, seconds, game.url, web.url)
    if vote:
        args += ['--vote', f'{COUNTRY}:{vote}']
    return args


def completing_boot(server, game, web, data_dir):
    outcome = common.run(boot_args(server, game, web, data_dir, SETTLE_SECONDS), SETTLE_SECONDS + 60)
    fault = outcome.fault(ok_codes=(0,))
    return [f'{fault}: {outcome.err[-300:]}'] if fault else []


def restart_later(server, game, web, delay, down):
    time.sleep(delay)
    server.kill()
    time.sleep(down)
    server.start()
    game.upstream, web.upstream = server.game_url, server.web_url


def check(server, data_dir, profile):
    """(problems, lost score, double-counted score)."""
    rows, integrity = refserver.store_rows(data_dir)
    problems = [] if integrity == 'ok' else [f'store damaged: {integrity}']
    journal = rows.get('voteJournal') or '[]'
    if json.loads(journal) != []:
        problems.append(f'the journal still holds {journal}')
    spent = START_SCORE - rows.get('contributionScore', START_SCORE)
    counted = server.vote_total(COUNTRY)
    if rows.get('haveVoteCnt', 0) != spent:
        problems.append(f'votes cast {rows.get("haveVoteCnt")} but score spent {spent}')
    on_server = server.values()
    if on_server.get('contributionScore') != rows.get('contributionScore'):
        problems.append(f'contributionScore: the game server holds {on_server.get("contributionScore")}, '
                        f'the store {rows.get("contributionScore")}')
    for key, value in profile.items():
        if key != 'contributionScore':
            if rows.get(key) != value:
                problems.append(f'store {key}: {rows.get(key)} instead of {value}')
            if on_server.get(key) != value:
                problems.append(f'server {key}: {on_server.get(key)} instead of {value}')
    if counted != spent:
        problems.append(f'counted {counted} for score spent {spent}')
    return problems, max(0, spent - counted), max(0, counted - spent)


def worker(index, cases, seed):
    rng = random.Random(seed * 7919 + index)
    tally = common.Tally(f'worker {index}')
    lost = doubled = 0
    folder = tempfile.mkdtemp(prefix='rollway-votes-')
    profile = dict(PROFILE, contributionScore=START_SCORE)
    server = refserver.RefServer(folder, profile, settings=['server.votesPerMinute=0'])
    rule = DropVotes()
    game, web = Proxy(server.game_url), Proxy(server.web_url, rule)
    data_dir = os.path.join(folder, 'data')
    try:
        setup = completing_boot(server, game, web, data_dir)
        if setup:
            tally.add('setup', '; '.join(setup))
        for i in range(cases):
            rule.k = rng.randint(1, 5)
            end = rng.choice(['exit', 'kill', 'server restart'])
            votes = rng.randint(1, 5)
            args = boot_args(server, game, web, data_dir, VOTE_SECONDS, votes)
            problems = []
            if end == 'kill':
                proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL, env=common.SANITIZER_ENV)
                time.sleep(rng.uniform(VOTE_SECONDS / 2 - 0.5, VOTE_SECONDS))
                proc.kill()
                proc.wait()
            else:
                restarter = None
                if end == 'server restart':
                    restarter = threading.Thread(target=restart_later, args=(
                        server, game, web, rng.uniform(VOTE_SECONDS / 2, VOTE_SECONDS), rng.uniform(0.2, 3.0)))
                    restarter.start()
                outcome = common.run(args, VOTE_SECONDS + 60)
                if restarter:
                    restarter.join()
                fault = outcome.fault(ok_codes=(0,))
                if fault:
                    problems.append(f'vote run {fault}: {outcome.err[-300:]}')
            for _ in range(3):
                problems += ['next start ' + p for p in completing_boot(server, game, web, data_dir)]
                rows, _ = refserver.store_rows(data_dir)
                if json.loads(rows.get('voteJournal') or '[]') == []:
                    break
            found, lost_now, doubled_now = check(server, data_dir, profile)
            problems += found
            lost += lost_now
            doubled += doubled_now
            tally.add(f'case {i} ({votes} votes, {rule.k} replies lost, {end})', '; '.join(problems))
        rows, _ = refserver.store_rows(data_dir)
        spent = START_SCORE - rows.get('contributionScore', START_SCORE)
    finally:
        game.stop()
        web.stop()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return tally, lost, doubled, spent, rule.dropped, len(rule.attempts)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--cases', type=int, default=60)
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--seed', type=int, default=23)
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    per_worker = [args.cases // args.workers + (1 if i < args.cases % args.workers else 0)
                  for i in range(args.workers)]
    total = common.Tally('votes with lost replies, kills and server restarts (cases)')
    lost = doubled = spent = dropped = vote_ids = 0
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        for tally, lost_now, doubled_now, spent_now, dropped_now, ids_now in pool.map(lambda i: worker(i, per_worker[i], args.seed),
                                                     range(args.workers)):
            total.tried += tally.tried
            total.failed += tally.failed
            lost += lost_now
            doubled += doubled_now
            spent, dropped, vote_ids = spent + spent_now, dropped + dropped_now, vote_ids + ids_now
    print(f'{vote_ids} votes sent, {dropped} replies dropped, score spent and counted: {spent}')
    print(f'lost score: {lost}, double-counted score: {doubled}')
    return total.report()


if __name__ == '__main__':
    raise SystemExit(main())
