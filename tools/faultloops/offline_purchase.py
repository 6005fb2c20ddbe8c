#!/usr/bin/env python3
"""A returning player buys a shop item while the game server cannot be reached, then plays online.

Each case has its own reference server holding the player's profile (refserver.PROFILE, 4321 gold)
and a data folder whose first run completed online. Then `rollway-sim boot --buy ITEM` (an item sold
for gold, picked at random) with both servers unreachable; then a boot online; then a boot online
that completes. Either of the first two may be killed (SIGKILL) at a random moment; a killed
offline boot is followed by one that completes, still offline and buying the same item.

At the end the item must be owned in the store and in the game server's list, and the gold paid
once: the store's and the server's goldCnt both equal the starting gold minus the price; nothing is
left pending, and every other profile value is intact in both. Gold below that is a double payment;
a value that differs otherwise is a lost value.

    tools/faultloops/offline_purchase.py [--cases N] [--workers W] [--seed S]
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

UNREACHABLE = 'http://127.0.0.1:9'
SECONDS = 4  # the purchase at 2 s


def gold_items():
    """(id, price) of every item sold for gold that a new profile does not own."""
    with open(os.path.join(common.ROOT, 'assets', 'Cfg', 'Language', 'English', '商品2.json'),
              encoding='utf-8') as f:
        rows = json.load(f)
    return [(int(r['ID']), int(r['Cost'])) for r in rows
            if r['itemType'] == '1' and 0 < int(r['Cost']) <= PROFILE['goldCnt'] and int(r['ID']) not in (1, 101)]


def args_for(server, data_dir, online, item=None):
    urls = (server.game_url, server.web_url) if online else (UNREACHABLE, UNREACHABLE)
    args = server.boot_args(data_dir, SECONDS, *urls)
    return args + (['--buy', str(item)] if item else [])


def complete(args):
    outcome = common.run(args, SECONDS + 60)
    fault = outcome.fault(ok_codes=(0,))
    return [f'{fault}: {outcome.err[-300:]}'] if fault else []


def killed(args, rng):
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                            env=common.SANITIZER_ENV)
    time.sleep(rng.uniform(0.3, SECONDS))
    proc.kill()
    proc.wait()


def one_case(index, seed, items):
    rng = random.Random(seed * 7919 + index)
    item, price = rng.choice(items)
    kill_offline, kill_online = rng.random() < 0.5, rng.random() < 0.5
    what = f'case {index}: item {item} ({price} gold)' + (', offline boot killed' if kill_offline else '') + \
        (', online boot killed' if kill_online else '')
    folder = tempfile.mkdtemp(prefix='rollway-offline-buy-')
    server = refserver.RefServer(folder)
    data_dir = os.path.join(folder, 'data')
    problems = []
    try:
        problems += ['first run ' + p for p in complete(args_for(server, data_dir, True))]
        if kill_offline:
            killed(args_for(server, data_dir, False, item), rng)
        problems += ['offline ' + p for p in complete(args_for(server, data_dir, False, item))]
        if kill_online:
            killed(args_for(server, data_dir, True), rng)
        problems += ['online ' + p for p in complete(args_for(server, data_dir, True))]

        expected = dict(PROFILE, goldCnt=PROFILE['goldCnt'] - price)
        rows, integrity = refserver.store_rows(data_dir)
        on_server = server.values()
        if integrity != 'ok':
            problems.append(f'store damaged: {integrity}')
        lost = [f'store {k}: {rows.get(k)} instead of {v}' for k, v in expected.items() if rows.get(k) != v]
        lost += [f'server {k}: {on_server.get(k)} instead of {v}' for k, v in expected.items()
                 if on_server.get(k) != v]
        owned = refserver.stored_list(rows, 'haveMallItemIDList') or []
        listed = (server.list_value('haveMallItemIDList') or '').split(',')
        if item not in owned:
            lost.append(f'store haveMallItemIDList: {owned} instead of holding {item}')
        if str(item) not in listed:
            lost.append(f'server haveMallItemIDList: {listed} instead of holding {item}')
        if rows.get('pendingPutData'):
            problems.append(f'still pending: {rows["pendingPutData"]}')
        problems += lost
        paid_twice = min(rows.get('goldCnt', 0), on_server.get('goldCnt', 0)) <= PROFILE['goldCnt'] - 2 * price
        return what, problems, len(lost), 1 if paid_twice else 0
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--cases', type=int, default=40)
    parser.add_argument('--workers', type=int, default=4)
    parser.add_argument('--seed', type=int, default=29)
    args = parser.parse_args()
    common.require(common.SIM)
    common.require(common.SERVER)
    items = gold_items()
    tally = common.Tally('purchases offline, then online, with kills (cases)')
    lost = doubled = 0
    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        for what, problems, lost_now, doubled_now in pool.map(lambda i: one_case(i, args.seed, items),
                                                              range(args.cases)):
            lost += lost_now
            doubled += doubled_now
            tally.add(what, '; '.join(problems))
    print(f'lost values: {lost}, paid twice: {doubled}')
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
